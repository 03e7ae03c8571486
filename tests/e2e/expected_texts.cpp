// Prints the two result texts the window must show for the given inputs, one a line (altitude,
// then azimuth), through the same recalculation the window runs, with "." as the decimal
// separator. The end-to-end test compares the window's labels against them.
//
// expected_texts YEAR MONTH DAY HOUR MINUTE LAT_DEG LAT_HUNDREDTHS LON_DEG LON_HUNDREDTHS SUMMER
// The four coordinate arguments are taken as the texts of the fields; SUMMER is 0 or 1.
#include "recalculation.h"
#include "runtime.h"

#include <QString>
#include <cstdio>
#include <exception>
#include <string>

namespace {

constexpr int kArgumentCount = 10;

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

} // namespace

int main(int argc, char** argv) {
    if (argc != kArgumentCount + 1) {
        std::fprintf(stderr,
                     "usage: %s YEAR MONTH DAY HOUR MINUTE LAT_DEG LAT_HUNDREDTHS LON_DEG "
                     "LON_HUNDREDTHS SUMMER\n",
                     argv[0]);
        return 2;
    }
    // The window sets this format when it is created; the recalculation reads the date through it.
    runtime::SetShortDateFormat(QStringLiteral("dd-MM-yyyy"));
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
