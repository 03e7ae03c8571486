#include "runtime.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>

namespace runtime {

namespace {

QString ConvertMessage(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value");
}

bool IsDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The value of an ASCII hexadecimal digit, or -1.
int HexDigitValue(QChar c) {
    if (IsDecimalDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Length of the hexadecimal prefix at position i ("$", "x", "X", "0x", "0X"), or 0.
qsizetype HexPrefixLength(QStringView text, qsizetype i) {
    if (i >= text.size())
        return 0;
    const QChar c = text[i];
    if (c == u'$' || c == u'x' || c == u'X')
        return 1;
    if (c == u'0' && i + 1 < text.size() && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        return 2;
    return 0;
}

// The 32-bit pattern of the hexadecimal digits, which must fill `digits` entirely.
bool ParseHex(QStringView digits, std::uint32_t& pattern) {
    if (digits.isEmpty())
        return false;
    pattern = 0;
    int significant = 0;
    for (QChar c : digits) {
        const int value = HexDigitValue(c);
        if (value < 0)
            return false;
        if (pattern != 0 || value != 0)
            ++significant;
        if (significant > 8)
            return false;
        pattern = (pattern << 4) | static_cast<std::uint32_t>(value);
    }
    return true;
}

// The magnitude of the decimal digits, which must fill `digits` entirely and not exceed limit.
bool ParseDecimal(QStringView digits, std::uint32_t limit, std::uint32_t& magnitude) {
    if (digits.isEmpty())
        return false;
    magnitude = 0;
    for (QChar c : digits) {
        if (!IsDecimalDigit(c))
            return false;
        const auto digit = static_cast<std::uint32_t>(c.unicode() - u'0');
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    return true;
}

// The largest decimal magnitude int32 holds with the given sign.
std::uint32_t DecimalLimit(bool negative) {
    return negative ? 0x80000000u : 0x7FFFFFFFu;
}

// Two's complement reinterpretation without implementation-defined conversions.
std::int32_t FromPattern(std::uint32_t pattern) {
    if (pattern <= 0x7FFFFFFFu)
        return static_cast<std::int32_t>(pattern);
    return static_cast<std::int32_t>(pattern - 0x80000000u) + INT32_MIN;
}

// The decimal digits of |value| rounded half away from zero to `decimals` decimals, taken on the
// 18-significant-digit form, scaled by 10^decimals. Returns at least decimals + 1 digits.
std::string RoundedDigits(double value, int decimals) {
    constexpr int significant = 18;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, significant - 1);
    const std::string form(buffer, result.ptr);
    // form is "d.ddddddddddddddddde[+-]xx".
    const auto ePos = form.find('e');
    const std::string mantissa = form.substr(0, 1) + form.substr(2, ePos - 2);
    const char* exponentText = form.c_str() + ePos + 1;
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, form.c_str() + form.size(), exponent);

    // Digit i of mantissa stands for 10^(exponent - i); keep those down to 10^-decimals.
    const int keep = exponent + decimals + 1;
    std::string digits;
    bool roundUp = false;
    if (keep >= significant) {
        digits = mantissa + std::string(static_cast<std::size_t>(keep - significant), '0');
    } else if (keep >= 0) {
        digits = mantissa.substr(0, static_cast<std::size_t>(keep));
        roundUp = mantissa[static_cast<std::size_t>(keep)] >= '5';
    }
    if (roundUp) {
        auto i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }

    const auto minimum = static_cast<std::size_t>(decimals) + 1;
    if (digits.size() < minimum)
        digits.insert(0, minimum - digits.size(), '0');
    while (digits.size() > minimum && digits.front() == '0')
        digits.erase(digits.begin());
    return digits;
}

QString PadLeft(const QString& text, int width) {
    return width > text.size() ? text.rightJustified(width, u' ') : text;
}

QString& ShortDateFormatStorage() {
    static QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return format;
}

} // namespace

ConvertError::ConvertError(const QString& text)
    : std::runtime_error(ConvertMessage(text).toStdString()) {}

std::int32_t StrToInt(const QString& text) {
    const QStringView view(text);
    qsizetype i = 0;
    while (i < view.size() && view[i] == u' ')
        ++i;
    bool negative = false;
    if (i < view.size() && (view[i] == u'+' || view[i] == u'-')) {
        negative = view[i] == u'-';
        ++i;
    }

    std::uint32_t magnitude = 0;
    const qsizetype prefix = HexPrefixLength(view, i);
    const bool valid = prefix > 0 ? ParseHex(view.sliced(i + prefix), magnitude)
                                  : ParseDecimal(view.sliced(i), DecimalLimit(negative), magnitude);
    if (!valid)
        throw ConvertError(text);
    // Unsigned negation wraps modulo 2^32, which is what a negated hexadecimal pattern means;
    // decimal magnitudes are at most 2^31, so they land on their exact negative.
    return FromPattern(negative ? 0u - magnitude : magnitude);
}

QString FormatFixed(double value, int width, int decimals, QChar decimalSeparator) {
    if (std::isnan(value))
        return PadLeft(QStringLiteral("NAN"), width);
    if (std::isinf(value))
        return PadLeft(value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"), width);

    if (decimals < 0)
        decimals = 0;
    const std::string digits = RoundedDigits(value, decimals);
    const auto integerLength = digits.size() - static_cast<std::size_t>(decimals);

    QString text;
    if (std::signbit(value) && digits.find_first_not_of('0') != std::string::npos)
        text += u'-';
    text += QString::fromLatin1(digits.data(), static_cast<qsizetype>(integerLength));
    if (decimals > 0) {
        text += decimalSeparator;
        text += QString::fromLatin1(digits.data() + integerLength, decimals);
    }
    return PadLeft(text, width);
}

QString ShortDateFormat() {
    return ShortDateFormatStorage();
}

void SetShortDateFormat(const QString& format) {
    ShortDateFormatStorage() = format;
}

// QDate::toString pads "yyyy" to four digits itself, so years below 1000 keep leading zeros.
QString DateToStr(const QDate& date) {
    return date.toString(ShortDateFormat());
}

// QTime::toString with a pattern uses the C locale, so the text does not follow the regional
// time format.
QString TimeToStr(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString ErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= u'.')
        return message;
    return message + u'.';
}

} // namespace runtime
