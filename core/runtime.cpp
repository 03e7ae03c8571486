#include "runtime.h"

#include <QLocale>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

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
// 18-significant-digit form, scaled by 10^decimals: at least decimals + 1 digits, without
// leading zeros beyond those.
QVarLengthArray<char, 64> RoundedDigits(double value, int decimals) {
    constexpr int significant = 18;
    char form[40]; // "d.ddddddddddddddddde[+-]xxx"
    const auto end = std::to_chars(form, form + sizeof form, std::fabs(value),
                                   std::chars_format::scientific, significant - 1)
                         .ptr;
    char mantissa[significant];
    mantissa[0] = form[0];
    std::memcpy(mantissa + 1, form + 2, significant - 1);
    const char* exponentText = form + significant + 2; // just past the 'e'
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, end, exponent);

    // Digit i of mantissa stands for 10^(exponent - i); keep those down to 10^-decimals.
    const int keep = exponent + decimals + 1;
    QVarLengthArray<char, 64> digits;
    const auto minimum = static_cast<qsizetype>(decimals) + 1;
    for (qsizetype i = std::max(keep, 0); i < minimum; ++i)
        digits.append('0'); // zeros before the first kept digit
    if (keep > 0) {
        digits.append(mantissa, std::min(keep, significant));
        for (int i = significant; i < keep; ++i)
            digits.append('0');
    }
    if (keep >= 0 && keep < significant && mantissa[keep] >= '5') {
        qsizetype i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.cbegin(), '1');
        else
            ++digits[i - 1];
    }
    qsizetype leading = 0;
    while (digits.size() - leading > minimum && digits[leading] == '0')
        ++leading;
    digits.remove(0, leading);
    return digits;
}

QString PadLeft(const QString& text, int width) {
    return width > text.size() ? text.rightJustified(width, u' ') : text;
}

void AppendDigits(QString& text, int value, int width) {
    char16_t digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    text.append(reinterpret_cast<const QChar*>(digits), width);
}

// A short date format made of numeric fields and literal characters only ("dd-MM-yyyy",
// "d.M.yy"), prepared once so that each date is formatted without Qt's general formatter.
// Any other pattern (names of days or months, quoted text) is left to QDate::toString.
class DateFormat {
public:
    explicit DateFormat(const QString& pattern) : pattern_(pattern) { prepared_ = Prepare(); }

    const QString& pattern() const { return pattern_; }

    QString Format(const QDate& date) const {
        int year = 0, month = 0, day = 0;
        date.getDate(&year, &month, &day); // one calendar conversion for all three
        if (!prepared_ || year < 1 || year > 9999)
            return date.toString(pattern_);
        QString text;
        text.reserve(pattern_.size() + 2);
        for (const Field& field : fields_) {
            switch (field.kind) {
            case Field::Literal:
                text.append(field.literal);
                break;
            case Field::Day:
                AppendDigits(text, day, day < 10 ? field.width : 2);
                break;
            case Field::Month:
                AppendDigits(text, month, month < 10 ? field.width : 2);
                break;
            case Field::Year:
                AppendDigits(text, field.width == 2 ? year % 100 : year, field.width);
                break;
            }
        }
        return text;
    }

private:
    struct Field {
        enum Kind { Literal, Day, Month, Year } kind;
        int width; // of a number below 10 for days and months; 2 or 4 for years
        QChar literal;
    };

    bool Prepare() {
        for (qsizetype i = 0; i < pattern_.size();) {
            const QChar c = pattern_[i];
            qsizetype run = 1;
            while (i + run < pattern_.size() && pattern_[i + run] == c)
                ++run;
            if (c == u'd' && run <= 2)
                fields_.push_back({Field::Day, static_cast<int>(run), {}});
            else if (c == u'M' && run <= 2)
                fields_.push_back({Field::Month, static_cast<int>(run), {}});
            else if (c == u'y' && (run == 2 || run == 4))
                fields_.push_back({Field::Year, static_cast<int>(run), {}});
            else if (c.isLetter() || c == u'\'')
                return false;
            else
                for (qsizetype k = 0; k < run; ++k)
                    fields_.push_back({Field::Literal, 0, c});
            i += run;
        }
        return true;
    }

    QString pattern_;
    std::vector<Field> fields_;
    bool prepared_ = false;
};

DateFormat& ShortDateFormatStorage() {
    static DateFormat format(QLocale::system().dateFormat(QLocale::ShortFormat));
    return format;
}

} // namespace

ConvertError::ConvertError(const QString& text)
    : std::runtime_error(ConvertMessage(text).toStdString()) {}

std::int32_t StrToInt(QStringView text) {
    const QStringView view = text;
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
        throw ConvertError(text.toString());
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
    const QVarLengthArray<char, 64> digits = RoundedDigits(value, decimals);
    const qsizetype integerLength = digits.size() - decimals;
    const bool negative = std::signbit(value) && std::any_of(digits.begin(), digits.end(),
                                                             [](char c) { return c != '0'; });

    const qsizetype length = negative + digits.size() + (decimals > 0);
    QString text(std::max<qsizetype>(width, length), u' ');
    QChar* out = text.data() + (text.size() - length);
    if (negative)
        *out++ = u'-';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i == integerLength)
            *out++ = decimalSeparator;
        *out++ = QLatin1Char(digits[i]);
    }
    return text;
}

QString ShortDateFormat() {
    return ShortDateFormatStorage().pattern();
}

void SetShortDateFormat(const QString& format) {
    ShortDateFormatStorage() = DateFormat(format);
}

QString DateToStr(const QDate& date) {
    return ShortDateFormatStorage().Format(date);
}

QString TimeToStr(const QTime& time) {
    QString text;
    text.reserve(8);
    AppendDigits(text, time.hour(), 2);
    text.append(u':');
    AppendDigits(text, time.minute(), 2);
    text.append(u':');
    AppendDigits(text, time.second(), 2);
    return text;
}

QString ErrorBoxText(const QString& message) {
    if (message.isEmpty() || message.back() <= u'.')
        return message;
    return message + u'.';
}

} // namespace runtime
