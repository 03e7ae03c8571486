#include "recalculation.h"

#include "runtime.h"

namespace tarvelin {

namespace {

// Characters first..first+count-1 of text, counted from 1.
std::int32_t Piece(const QString& text, qsizetype first, qsizetype count) {
    return runtime::StrToInt(QStringView(text).mid(first - 1, count));
}

// Whole degrees plus hundredths of a degree, whatever the sign of the degrees.
double Degrees(const QString& degrees, const QString& hundredths) {
    const std::int32_t whole = runtime::StrToInt(degrees);
    const std::int32_t hundreds = runtime::StrToInt(hundredths);
    return static_cast<double>(whole + hundreds / 100.0L);
}

} // namespace

solar::SolarInputs ReadInputs(const ControlValues& values) {
    solar::SolarInputs in;
    const QString date = runtime::DateToStr(values.date); // "dd-mm-yyyy"
    in.Year = Piece(date, 7, 4);
    in.Month = Piece(date, 4, 2);
    in.Day = Piece(date, 1, 2);

    const QString time = runtime::TimeToStr(values.time); // "hh:mm:ss"; seconds are ignored
    in.Hour = Piece(time, 1, 2);
    in.Minute = Piece(time, 4, 2);
    in.Second = 0;

    in.Latitude = Degrees(values.latitudeDegrees, values.latitudeHundredths);
    in.Longitude = Degrees(values.longitudeDegrees, values.longitudeHundredths);
    in.ZoneHours = values.summerTime ? 2 : 1;
    return in;
}

ResultTexts Recalculate(const ControlValues& values) {
    const solar::SolarResult result = solar::SolarPosition(ReadInputs(values));
    return ResultTexts{runtime::FormatFixed(result.Altitude, 5, 2, values.decimalSeparator),
                       runtime::FormatFixed(result.Azimuth, 5, 2, values.decimalSeparator)};
}

} // namespace tarvelin
