/*
 * Checks the text conversions of the runtime namespace: integers read from text, and numbers,
 * dates, times and error messages turned into text. Integer and fixed-point cases are table rows
 * fed through parameterised fixtures, while dates, times and messages loop over local arrays.
 * Refused integers must throw ConvertError quoting the input. Two tests touch process-wide state
 * and must put it back: the short date format, restored by the ShortDate fixture, and the C
 * library's numeric locale, restored inside its own test.
 */
#include "runtime.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

// Failure messages show QStrings as text rather than as bytes.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using runtime::ConvertError;
using runtime::StrToInt;

// Builds the expected message around the untrimmed input and converts it to UTF-8, the form in
// which what() is compared.
std::string ExpectedConvertMessage(const QString& text) {
    return ("'" + text + "' is not a valid integer value").toStdString();
}

// ---- StrToInt: accepted texts ----

struct Accepted {
    const char16_t* text;
    // The value expected after any sign and hexadecimal prefix have been applied.
    std::int32_t value;
};

// Shows a failing row by its text. It has to share the namespace of Accepted for GoogleTest to
// find it.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class StrToIntAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToIntAccepts, GivesTheValue) {
    const Accepted& c = GetParam();
    EXPECT_EQ(StrToInt(QString::fromUtf16(c.text)), c.value);
}

// The lower bound has its own constant because negating it would overflow, while -kMax is
// representable.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Leading blanks, one sign and any leading zeros are accepted. Zeros do not count towards the
// range, so "-000002147483648" is still the minimum, whose magnitude is one more than kMax.
INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntAccepts,
    testing::Values(Accepted{u"0", 0}, Accepted{u"50", 50}, Accepted{u"+16", 16},
                    Accepted{u"-19", -19}, Accepted{u"-0", 0}, Accepted{u"+0", 0},
                    Accepted{u"   7", 7}, Accepted{u"  -7", -7}, Accepted{u"09", 9},
                    Accepted{u"0000000000000000001", 1}, Accepted{u"2147483647", kMax},
                    Accepted{u"-2147483648", kMin}, Accepted{u"+2147483647", kMax},
                    Accepted{u"-000002147483648", kMin}, Accepted{u"-2147483647", -kMax}));

// The prefixes are "$", "x" and "0x", with x in either case. The digits fill a 32-bit pattern read
// as two's complement, and a minus then negates the result: $FFFFFFFF is -1, so -$FFFFFFFF is 1.
// Negating $80000000 wraps back to the minimum. 0xDEADBEEF is 3735928559, and less 4294967296 that
// gives -559038737.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntAccepts,
    testing::Values(Accepted{u"$1F", 31}, Accepted{u"$1f", 31}, Accepted{u"x1F", 31},
                    Accepted{u"X1f", 31}, Accepted{u"0x1F", 31}, Accepted{u"0X1F", 31},
                    Accepted{u"$0", 0}, Accepted{u"0x0", 0}, Accepted{u"-$1F", -31},
                    Accepted{u"+$1F", 31}, Accepted{u"  -x10", -16}, Accepted{u"$aBcDeF", 0xABCDEF},
                    Accepted{u"$7FFFFFFF", kMax}, Accepted{u"$80000000", kMin},
                    Accepted{u"$FFFFFFFF", -1}, Accepted{u"0xDEADBEEF", -559038737},
                    Accepted{u"-$80000000", kMin}, Accepted{u"-$FFFFFFFF", 1},
                    Accepted{u"-$7FFFFFFF", -kMax}, Accepted{u"$000000000FFFFFFFF", -1},
                    Accepted{u"0x00000000000", 0}));

// ---- StrToInt: refused texts and the message ----

class StrToIntRefuses : public testing::TestWithParam<const char16_t*> {};

// Reaching the line after the call means the text was accepted, so the test fails and shows the
// value. An exception of another type is not caught here and is reported by GoogleTest as a
// failure.
TEST_P(StrToIntRefuses, ThrowsWithTheWholeText) {
    const QString text = QString::fromUtf16(GetParam());
    try {
        const std::int32_t value = StrToInt(text);
        ADD_FAILURE() << "accepted as " << value;
    } catch (const ConvertError& e) {
        EXPECT_EQ(e.what(), ExpectedConvertMessage(text));
    }
}

// Only ordinary spaces in front are skipped. A tab, a line feed or a no-break space is refused
// even there, and so is a space after the sign, inside the number or at the end.
INSTANTIATE_TEST_SUITE_P(Blanks, StrToIntRefuses,
                         testing::Values(u"", u" ", u"   ", u"50 ", u" 50 ", u"\t50", u"50\t",
                                         u"\u00A050", u"5 0", u"- 5", u"+ 5", u"\n5"));

// At most one sign is allowed, and it comes before the prefix: "-$1F" is a number, "$-1" is not. A
// sign without digits is refused.
INSTANTIATE_TEST_SUITE_P(Signs, StrToIntRefuses,
                         testing::Values(u"+", u"-", u"  -", u"+-5", u"-+5", u"--5", u"++5", u"5-",
                                         u"$-1", u"0x-1"));

// Decimal texts are checked against the signed range rather than wrapped: 4294967295 is refused
// although $FFFFFFFF, the same bits, gives -1. Wrapping to 32 bits would have turned 4294967296
// into 0.
INSTANTIATE_TEST_SUITE_P(DecimalRange, StrToIntRefuses,
                         testing::Values(u"2147483648", u"+2147483648", u"-2147483649",
                                         u"4294967295", u"4294967296", u"99999999999",
                                         u"-99999999999999999999"));

// A prefix needs at least one digit after it and cannot be doubled or mixed with another. More
// than eight significant digits are refused, as in "$100000000", whereas leading zeros may make
// the text longer.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, StrToIntRefuses,
                         testing::Values(u"$", u"x", u"X", u"0x", u"0X", u"-$", u"+0x", u"$ 1",
                                         u"0x 1", u"$100000000", u"$FFFFFFFFF", u"-$100000000",
                                         u"$G", u"0x1G", u"$$1", u"0xx1", u"x$1", u"00x1", u"0$1",
                                         u"1x", u"$1 "));

// Only ASCII digits count. QChar::isDigit is true for the Arabic-Indic and fullwidth digits too,
// so a parser relying on it would fail here.
INSTANTIATE_TEST_SUITE_P(OtherCharacters, StrToIntRefuses,
                         testing::Values(u"1.5", u"1,5", u"1e3", u"12a", u"1_000", u"abc",
                                         u"\u0663",             // Arabic-Indic digit three
                                         u"\uFF15",             // fullwidth digit five
                                         u"1\u0663", u"\u00B2", // superscript two
                                         u"Zażółć", u"Ω5"));

TEST(StrToIntMessage, QuotesTheTextVerbatimInUtf8) {
    // Returns the message, or a marker that equals none of the expected texts, so an accepted
    // input fails the comparison instead of passing unnoticed.
    const auto messageOf = [](const QString& text) -> std::string {
        try {
            StrToInt(text);
        } catch (const ConvertError& e) {
            return e.what();
        }
        return "(accepted)";
    };
    // A null QString is reported like an empty one, with nothing between the quotes.
    EXPECT_EQ(messageOf(QString()), "'' is not a valid integer value");
    EXPECT_EQ(messageOf(QStringLiteral(" -")), "' -' is not a valid integer value");
    EXPECT_EQ(messageOf(QStringLiteral("50 ")), "'50 ' is not a valid integer value");
    // The expected bytes are spelled out, for example C5 BC for 'ż', so the check does not depend
    // on how narrow literals are encoded.
    EXPECT_EQ(messageOf(QString::fromUtf16(u"Zażółć")),
              "'Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87' is not a valid integer value");
}

// Callers may catch the failure through the standard base class without knowing ConvertError.
TEST(StrToIntMessage, IsARuntimeError) {
    EXPECT_THROW(StrToInt(QStringLiteral("-")), std::runtime_error);
}

// ---- FormatFixed ----

struct Fixed {
    double value;
    // The least number of characters, counting sign and separator; a longer number is not cut.
    int width;
    int decimals;
    const char* expected; // written with '.' as the separator
};

// Prints the row as a printf-like pattern and its expected text, so a failure reads as a call and
// its result.
void PrintTo(const Fixed& c, std::ostream* os) {
    *os << c.value << " %" << c.width << '.' << c.decimals << "f -> \"" << c.expected << '"';
}

// Each row is combined with both separators, which keeps the tables free of duplicates for the
// comma.
class FormatFixedTable : public testing::TestWithParam<std::tuple<Fixed, char16_t>> {};

TEST_P(FormatFixedTable, GivesTheText) {
    const auto& [c, separator] = GetParam();
    QString expected = QString::fromLatin1(c.expected);
    // Safe to do on the whole text because '.' occurs in it only as the separator: " 5.50" becomes
    // " 5,50", and "1235" stays as it is.
    expected.replace(u'.', QChar(separator));
    EXPECT_EQ(runtime::FormatFixed(c.value, c.width, c.decimals, QChar(separator)), expected);
}

// Values at the result format, width 5 with two decimals. The zero rows show that no minus
// survives rounding to zero, even for -5e-324, the smallest negative double, while -0.005 reaches
// -0.01 and keeps its sign.
const std::vector<Fixed> kResultFormats = {
    {23.67, 5, 2, "23.67"},        {188.52, 5, 2, "188.52"},  {5.5, 5, 2, " 5.50"},
    {-12.3456, 5, 2, "-12.35"},    {359.996, 5, 2, "360.00"}, {99.999, 5, 2, "100.00"},
    {-999.9999, 5, 2, "-1000.00"}, {0.0, 5, 2, " 0.00"},      {-0.0, 5, 2, " 0.00"},
    {-0.004, 5, 2, " 0.00"},       {-0.001, 5, 2, " 0.00"},   {0.004, 5, 2, " 0.00"},
    {-0.005, 5, 2, "-0.01"},       {1e-300, 5, 2, " 0.00"},   {-5e-324, 5, 2, " 0.00"},
};

// Halves go away from zero, judged on the 18-digit decimal form, not on the exact binary value.
const std::vector<Fixed> kHalves = {
    {0.125, 5, 2, " 0.13"},      // exact half
    {-0.125, 5, 2, "-0.13"},     // exact half, negative
    {0.625, 5, 2, " 0.63"},      // exact half, rounding to even would give 0.62
    {2.675, 5, 2, " 2.67"},      // 2.67499999999999982
    {1.005, 5, 2, " 1.00"},      // 1.00499999999999989
    {0.995, 5, 2, " 0.99"},      // 0.994999999999999996
    {0.005, 5, 2, " 0.01"},      // 5.00000000000000010e-3
    {1000.005, 5, 2, "1000.01"}, // binary value below the half, 18-digit form exactly on it
    {-1000.005, 5, 2, "-1000.01"},
    {99.995, 5, 2, "100.00"}, // 99.9950000000000045, carry through every digit
    {9.995, 5, 2, " 9.99"},   // 9.99499999999999922
};

// Covers width and decimals apart from the result format. Carrying works with no decimals as well:
// 1234.5 gives "1235", and -2.5 at width 3 gives " -3". Numbers longer than 18 digits are filled
// with zeros, not with the digits of the exact binary value.
const std::vector<Fixed> kWidthsAndDecimals = {
    {5.5, 0, 2, "5.50"},
    {5.5, 8, 2, "    5.50"},
    {-5.5, 8, 2, "   -5.50"},
    {2.5, 0, 0, "3"},
    {-2.5, 3, 0, " -3"},
    {-0.4, 0, 0, "0"},
    {0.5, 0, 0, "1"},
    {1234.5, 0, 0, "1235"},
    {3.14159265, 0, 4, "3.1416"},
    {0.05, 0, 1, "0.1"},
    {0.123456789, 0, 10, "0.1234567890"},
    {1e20, 5, 2, "100000000000000000000.00"},
    {1.2345678901234566e25, 0, 1, "12345678901234566100000000.0"}, // zeros past digit 18
    {-1e17, 0, 0, "-100000000000000000"},
};

INSTANTIATE_TEST_SUITE_P(Results, FormatFixedTable,
                         testing::Combine(testing::ValuesIn(kResultFormats),
                                          testing::Values(u'.', u',')));
INSTANTIATE_TEST_SUITE_P(Halves, FormatFixedTable,
                         testing::Combine(testing::ValuesIn(kHalves), testing::Values(u'.', u',')));
INSTANTIATE_TEST_SUITE_P(WidthsAndDecimals, FormatFixedTable,
                         testing::Combine(testing::ValuesIn(kWidthsAndDecimals),
                                          testing::Values(u'.', u',')));

// Padding applies to the words too: "INF" gets two blanks at width 5, "-INF" one, and none at
// width 0.
TEST(FormatFixed, NonFiniteValuesArePaddedWords) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(runtime::FormatFixed(inf, 5, 2, u'.'), "  INF");
    EXPECT_EQ(runtime::FormatFixed(-inf, 5, 2, u'.'), " -INF");
    EXPECT_EQ(runtime::FormatFixed(nan, 5, 2, u','), "  NAN");
    // Negation flips the sign bit of the NaN, which must not appear in the text.
    EXPECT_EQ(runtime::FormatFixed(-nan, 5, 2, u','), "  NAN");
    EXPECT_EQ(runtime::FormatFixed(inf, 0, 2, u'.'), "INF");
}

// The 18 leading digits and 291 zeros make up the 309 integer digits of DBL_MAX. A fixed buffer
// sized for ordinary results could not hold them, and the minus adds one more character.
TEST(FormatFixed, LargestDoubleGetsAllItsIntegerDigits) {
    const QString expected =
        QStringLiteral("179769313486231571") + QString(291, u'0') + QStringLiteral(",00");
    EXPECT_EQ(runtime::FormatFixed(DBL_MAX, 5, 2, u','), expected);
    EXPECT_EQ(runtime::FormatFixed(-DBL_MAX, 5, 2, u','), u'-' + expected);
}

// QApplication may switch the C library to a locale whose decimal point is ','; the text must
// still carry only the separator it was given.
TEST(FormatFixed, IgnoresTheCLibraryLocale) {
    // Copied at once, because the pointer setlocale returns may not outlive the next call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    // Locale names differ between systems, so several spellings are tried and the first one
    // installed is used.
    for (const char* name :
         {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Both texts must be made before the locale is restored, or the test would prove nothing about
    // a decimal comma.
    const QString dot = runtime::FormatFixed(-12.3456, 5, 2, u'.');
    const QString other = runtime::FormatFixed(1000.005, 0, 2, u'\u066B');
    // Later tests in the same process would otherwise run under the switched locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(dot, "-12.35");
    EXPECT_EQ(other, QString::fromUtf16(u"1000\u066B01"));
}

// ---- Date and time texts ----

// Restores the process-wide short date format after each test.
class ShortDate : public testing::Test {
protected:
    // Saved before the test body can change the format. TearDown also runs after a failed
    // assertion, so the old format returns either way.
    void SetUp() override { saved_ = runtime::ShortDateFormat(); }
    void TearDown() override { runtime::SetShortDateFormat(saved_); }

private:
    QString saved_;
};

// Day, month and year must sit at characters 1-2, 4-5 and 7-10. This holds only if short years are
// padded to four digits, as year 45 is in "31-07-0045".
TEST_F(ShortDate, HyphenatedFormatKeepsTheRecalculationPositions) {
    runtime::SetShortDateFormat(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(runtime::ShortDateFormat(), "dd-MM-yyyy");
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2009, 11, 5), "05-11-2009"},  {QDate(999, 1, 2), "02-01-0999"},
        {QDate(45, 7, 31), "31-07-0045"},    {QDate(1, 1, 1), "01-01-0001"},
        {QDate(9999, 12, 31), "31-12-9999"}, {QDate(2024, 2, 29), "29-02-2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtime::DateToStr(c.date), c.text);
    }
}

// Changing the format twice shows that nothing prepared for the earlier format is used after a new
// one is set.
TEST_F(ShortDate, FollowsTheFormatLastSet) {
    runtime::SetShortDateFormat(QStringLiteral("yyyy/MM/dd"));
    EXPECT_EQ(runtime::DateToStr(QDate(2009, 11, 5)), "2009/11/05");
    runtime::SetShortDateFormat(QStringLiteral("dd-MM-yyyy"));
    EXPECT_EQ(runtime::DateToStr(QDate(2009, 11, 5)), "05-11-2009");
}

// Simple numeric formats are prepared once and formatted by hand; every format must still give
// exactly what Qt's own date formatting gives.
TEST_F(ShortDate, GivesWhatQtsDateFormattingGives) {
    // The last three dates leave the range of four-digit years: one before year 1, one with five
    // digits, and an invalid date, for which Qt gives an empty text.
    const QDate dates[] = {
        QDate(2009, 11, 5),  QDate(1, 1, 1),    QDate(999, 12, 9),  QDate(2024, 2, 29),
        QDate(9999, 12, 31), QDate(-44, 3, 15), QDate(10000, 1, 1), QDate()};
    // Besides plain numeric patterns there are names of days and months, a quoted literal, a
    // single y and repeated or trailing separators. Qt computes the expected text, so a new
    // pattern needs no hand-written result.
    for (const char* pattern : {"dd-MM-yyyy", "d.M.yy", "yyyy/MM/dd", "M/d/yy", "dd.MM.yyyy",
                                "ddd d MMM yyyy", "'day' d", "d-M-y", "dd--MM  yyyy."}) {
        runtime::SetShortDateFormat(QString::fromLatin1(pattern));
        for (const QDate& date : dates) {
            // Two nested loops share one check, so the trace names both the pattern and the date.
            SCOPED_TRACE(std::string(pattern) + " " + date.toString(Qt::ISODate).toStdString());
            EXPECT_EQ(runtime::DateToStr(date), date.toString(QString::fromLatin1(pattern)));
        }
    }
}

// Fractions of a second are cut, not rounded: 23:59:59.999 stays "23:59:59" instead of running
// over into the next day.
TEST(TimeToStr, TwoDigitFieldsOnTheTwentyFourHourClock) {
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(9, 5, 59), "09:05:59"},        {QTime(0, 0, 0), "00:00:00"},
        {QTime(12, 0, 0), "12:00:00"},        {QTime(13, 7, 1), "13:07:01"},
        {QTime(23, 59, 59, 999), "23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(runtime::TimeToStr(c.time), c.text);
    }
}

// ---- Error box text ----

TEST(ErrorBoxText, AppendsAFullStopUnlessTheLastCharacterIsAtOrBelowIt) {
    // The comparison is by code, not by kind of character: '?' (U+003F) still gains a full stop,
    // but '!' (U+0021), a trailing space and a line feed do not. An empty message stays empty.
    const struct {
        const char16_t* message;
        const char16_t* text;
    } cases[] = {
        {u"'' is not a valid integer value", u"'' is not a valid integer value."},
        {u"Invalid floating point operation", u"Invalid floating point operation."},
        {u"", u""},
        {u"Done.", u"Done."}, // '.' itself
        {u"Why?", u"Why?."},  // '?' is above '.'
        {u"Stop!", u"Stop!"}, // '!' is below '.'
        {u"a-", u"a-"},       // '-' is U+002D
        {u"a,", u"a,"},       // ',' is U+002C
        {u"a/", u"a/."},      // '/' is U+002F, the first code above '.'
        {u"value 5", u"value 5."},
        {u"trailing ", u"trailing "},
        {u"line\n", u"line\n"},
        {u"ends in ą", u"ends in ą."},
    };
    for (const auto& c : cases) {
        // Built from UTF-16 literals, so 'ą' arrives as a single character above '.' and not as
        // separate UTF-8 bytes.
        const QString message = QString::fromUtf16(c.message);
        SCOPED_TRACE(message.toStdString());
        EXPECT_EQ(runtime::ErrorBoxText(message), QString::fromUtf16(c.text));
    }
}

} // namespace
