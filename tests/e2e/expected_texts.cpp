// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// Prints the two result texts the window must show for the given inputs, one a line (altitude,
// then azimuth), through the same recalculation the window runs, with "." as the decimal
// separator. The end-to-end tests compare the window's labels against them.
//
// expected_texts YEAR MONTH DAY HOUR MINUTE LAT_DEG LAT_HUNDREDTHS LON_DEG LON_HUNDREDTHS SUMMER
// The four coordinate arguments are taken as the texts of the fields; SUMMER is 0 or 1.
//
// expected_texts --batch
// Reads one set of inputs a line, tab-separated, as the controls hold them:
//   YEAR MONTH DAY HOUR MINUTE SECOND SUMMER FIELD10 FIELD11 FIELD12 FIELD13
// and answers each at once with one line, tab-separated: "ok", altitude, azimuth; or "error"
// and the text the error box shows. A line it cannot read ends it with status 2.
#include "error_text.h"
#include "recalculation.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr int kArgumentCount = 10;
constexpr int kBatchColumns = 11;

int ToInt(const char* text) {
    return std::stoi(text);
}

tarvelin::ControlValues ValuesFromArguments(char** argv) {
    tarvelin::ControlValues values;
    values.date = QDate(ToInt(argv[1]), ToInt(argv[2]), ToInt(argv[3]));
    values.time = QTime(ToInt(argv[4]), ToInt(argv[5]));
    values.latitudeDegrees = QString::fromUtf8(argv[6]);
    values.latitudeHundredths = QString::fromUtf8(argv[7]);
    values.longitudeDegrees = QString::fromUtf8(argv[8]);
    values.longitudeHundredths = QString::fromUtf8(argv[9]);
    values.summerTime = ToInt(argv[10]) != 0;
    values.decimalSeparator = u'.';
    return values;
}

// One batch line into control values; false when it is not one.
bool ValuesFromLine(const std::string& line, tarvelin::ControlValues& values) {
    const QStringList columns = QString::fromStdString(line).split(u'\t');
    if (columns.size() != kBatchColumns)
        return false;
    int numbers[7];
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        numbers[i] = columns[i].toInt(&ok);
        if (!ok)
            return false;
    }
    values.date = QDate(numbers[0], numbers[1], numbers[2]);
    values.time = QTime(numbers[3], numbers[4], numbers[5]);
    values.summerTime = numbers[6] != 0;
    values.latitudeDegrees = columns[7];
    values.latitudeHundredths = columns[8];
    values.longitudeDegrees = columns[9];
    values.longitudeHundredths = columns[10];
    values.decimalSeparator = u'.';
    return values.date.isValid() && values.time.isValid();
}

// What the window shows for one set of inputs: the results, or the error box's text.
std::string Answer(const tarvelin::ControlValues& values) {
    try {
        const tarvelin::ResultTexts texts = tarvelin::Recalculate(values);
        return "ok\t" + texts.altitude.toStdString() + "\t" + texts.azimuth.toStdString();
    } catch (const std::exception& error) {
        return "error\t" + tarvelin::ErrorBoxText(QString::fromUtf8(error.what())).toStdString();
    }
}

int RunBatch() {
    std::string line;
    while (std::getline(std::cin, line)) {
        tarvelin::ControlValues values;
        if (!ValuesFromLine(line, values)) {
            std::fprintf(stderr, "expected_texts: not a line of inputs: %s\n", line.c_str());
            return 2;
        }
        std::cout << Answer(values) << std::endl; // the caller waits for each answer
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--batch")
        return RunBatch();
    if (argc != kArgumentCount + 1) {
        std::fprintf(stderr,
                     "usage: %s YEAR MONTH DAY HOUR MINUTE LAT_DEG LAT_HUNDREDTHS LON_DEG "
                     "LON_HUNDREDTHS SUMMER\n       %s --batch\n",
                     argv[0], argv[0]);
        return 2;
    }
    try {
        const tarvelin::ControlValues values = ValuesFromArguments(argv);
        if (!values.date.isValid() || !values.time.isValid()) {
            std::fprintf(stderr, "expected_texts: not a valid date or time\n");
            return 2;
        }
        const tarvelin::ResultTexts texts = tarvelin::Recalculate(values);
        std::printf("%s\n%s\n", texts.altitude.toUtf8().constData(),
                    texts.azimuth.toUtf8().constData());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "expected_texts: %s\n", error.what());
        return 1;
    }
}
