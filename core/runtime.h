// The small run-time layer the recalculation stands on: whole-number conversion of field texts,
// fixed-point formatting of results, the date and time texts, and the text of the error box.
#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <cstdint>
#include <stdexcept>

namespace runtime {

// A text that is not a whole number. what() is the message in UTF-8:
// "'<the whole text>' is not a valid integer value".
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& text);
};

// Converts a whole text to a 32-bit integer: any number of leading spaces (not tabs), at most
// one '+' or '-', then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Nothing may follow the digits. Decimal values must fit int32; hexadecimal ones may have up to
// eight significant digits and are taken as a 32-bit pattern ("$FFFFFFFF" is -1).
// Throws ConvertError with the whole text otherwise.
std::int32_t StrToInt(QStringView text);

// Formats value like printf's "%<width>.<decimals>f": rounded half away from zero, the decision
// taken on the value's 18-significant-digit decimal form; no sign on a value that rounds to
// zero; decimalSeparator between the integer and fraction digits; padded on the left with blanks
// to width characters and never cut. Does not depend on the C library's locale.
QString FormatFixed(double value, int width, int decimals, QChar decimalSeparator);

// The process-wide short date format, in QDate::toString() pattern syntax. It starts as the
// system locale's short date format; the main window sets it once at creation.
QString ShortDateFormat();
void SetShortDateFormat(const QString& format);

// The date as text through the process-wide short date format.
QString DateToStr(const QDate& date);

// The time of day as "HH:mm:ss" on the 24-hour clock, whatever the regional time format:
// characters 1-2 the hour, 4-5 the minute, 7-8 the second.
QString TimeToStr(const QTime& time);

// The text of an error box for a failure's message: the message with a full stop appended,
// unless it is empty or its last character is at or below '.' in code.
QString ErrorBoxText(const QString& message);

} // namespace runtime
