// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What the end-to-end test of the installed program (installer_e2e.py) needs to know of the
// window, which it sees only as pixels on the X server: where the controls it clicks lie, and
// how a stretch of the window and the result labels look, drawn by the same widgets, style,
// fonts and font engine as the program's. It opens no window of its own:
//   window_probe.exe <folder> <altitude> <azimuth> [<altitude> <azimuth>...]
// writes into <folder>
//   places.txt        one line for each place: <name> <x> <y>, in the window's client area
//                     (and "size <width> <height>");
//                     the calendar's places for its page on the day the probe runs, the
//                     example's day for the example's month
//   anchor.ppm        the caption "Szerokość geograficzna" and what lies round it, which no
//                     input changes: found on the screen, it tells where the client area is
//   results-<n>.ppm   the two result labels showing the n-th pair of texts (n from 0)
#include "application.h"
#include "tform1.h"

#include <QDate>
#include <QFile>
#include <QPixmap>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>

namespace {

const QDate ExampleDate(2009, 11, 5);

QPoint Centre(const QWidget& widget, const QWidget& window) {
    return widget.mapTo(&window, widget.rect().center());
}

// The centre of a day of the month the calendar shows, as the calendar's view lays it out.
QPoint DayCentre(const TForm1& form, int day) {
    const auto* view = form.MonthCalendar1->findChild<QTableView*>();
    const QAbstractItemModel* model = view->model();
    for (int cell = 7; cell < 7 * model->rowCount(); ++cell)
        if (model->index(cell / 7, cell % 7).data().toInt() == 1) {
            const int target = cell + day - 1;
            const QRect box = view->visualRect(model->index(target / 7, target % 7));
            return view->viewport()->mapTo(&form, box.center());
        }
    return {};
}

const QWidget& CalendarButton(const TForm1& form, const char* name) {
    return *form.MonthCalendar1->findChild<QToolButton*>(QString::fromLatin1(name));
}

void WritePlaces(TForm1& form, QPoint anchor, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream out(&file);
    const auto place = [&out](const char* name, QPoint at) {
        out << name << ' ' << at.x() << ' ' << at.y() << '\n';
    };
    place("size", QPoint(form.width(), form.height()));
    place("anchor", anchor);
    place("latitude_degrees", Centre(*form.Edit10, form));
    place("latitude_hundredths", Centre(*form.Edit11, form));
    place("longitude_degrees", Centre(*form.Edit12, form));
    place("longitude_hundredths", Centre(*form.Edit13, form));
    // A click on the hour selects it (TimePicker): 8 pixels in from the left edge.
    const QWidget& picker = *form.DateTimePicker1;
    place("picker_hour", picker.mapTo(&form, QPoint(8, picker.height() / 2)));
    place("summer_time", Centre(*form.CheckBox1, form));
    place("year", Centre(CalendarButton(form, "qt_calendar_yearbutton"), form));
    place("previous_month", Centre(CalendarButton(form, "qt_calendar_prevmonth"), form));
    place("next_month", Centre(CalendarButton(form, "qt_calendar_nextmonth"), form));
    form.MonthCalendar1->setCurrentPage(ExampleDate.year(), ExampleDate.month());
    place("example_day", DayCentre(form, ExampleDate.day()));
    form.MonthCalendar1->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

void Save(const QPixmap& picture, const QString& path) {
    if (!picture.toImage().convertToFormat(QImage::Format_RGB888).save(path, "PPM"))
        qFatal("cannot write %s", qPrintable(path));
}

// The rectangle round both result labels, as the window draws it.
QRect ResultsBox(const TForm1& form) {
    return form.Label11->geometry()
        .united(form.Label12->geometry())
        .translated(form.Label11->parentWidget()->mapTo(&form, QPoint(0, 0)));
}

} // namespace

int main(int argc, char** argv) {
    Application app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 4 || arguments.size() % 2) {
        std::fputs("usage: window_probe <folder> <altitude> <azimuth>...\n", stderr);
        return 2;
    }
    const QString folder = arguments.at(1);
    TForm1 form;
    form.FormCreate();
    // Laid out and drawn as shown, with no window on the screen: showing lays out each widget
    // and queues the layouts' requests, which are then handled at once.
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    QCoreApplication::sendPostedEvents();
    const QRect anchor =
        QRect(form.Label23->parentWidget()->mapTo(&form, form.Label23->pos()), form.Label23->size())
            .adjusted(-2, -2, 2, 2);
    WritePlaces(form, anchor.topLeft(), folder + QStringLiteral("/places.txt"));
    Save(form.grab(anchor), folder + QStringLiteral("/anchor.ppm"));
    for (int pair = 0; 2 * pair + 2 < arguments.size(); ++pair) {
        form.Label11->setText(arguments.at(2 + 2 * pair));
        form.Label12->setText(arguments.at(3 + 2 * pair));
        Save(form.grab(ResultsBox(form)), folder + QStringLiteral("/results-%1.ppm").arg(pair));
    }
    return 0;
}
