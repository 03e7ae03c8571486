// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Tarvelin: where the Sun stands in the sky for a place, a date and a time.
#include "application.h"
#include "fixed_size.h"
#include "tform1.h"
#include "window_placement.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    TForm1 Form1;
    Form1.FormCreate();
    KeepFixedSize(Form1);
    ShowCentred(Form1);
    return app.exec();
}
