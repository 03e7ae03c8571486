// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "whole_number.h"

#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

using tarvelin::NotAWholeNumber;
using tarvelin::ParseWholeNumber;

// Checks the parser from both sides: one parameterized fixture pairs texts with the 32-bit value
// they must give, the other takes texts that must raise NotAWholeNumber with a message quoting the
// whole input. The tables of values feed one fixture or the other, so a new case is a new table
// entry. The refusal tests build their expected message with this helper, while the last test
// compares against messages written out in full.
std::string ExpectedConvertMessage(const QString& text) {
    return ("'" + text + "' is not a valid integer value").toStdString();
}

// ---- ParseWholeNumber: accepted texts ----

struct Accepted {
    const char16_t* text;
    std::int32_t value;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Accepted. Without it a failing case would be listed as raw bytes, not as its text.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << '"' << QString::fromUtf16(c.text).toStdString() << '"';
}

class ParseWholeNumberAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ParseWholeNumberAccepts, GivesTheValue) {
    const Accepted& c = GetParam();
    EXPECT_EQ(ParseWholeNumber(QString::fromUtf16(c.text)), c.value);
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The negative side reaches one further than the positive: 2147483648 is accepted only with a
// minus. Leading zeros do not count towards the length, so -000002147483648 still gives kMin.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseWholeNumberAccepts,
    testing::Values(Accepted{u"0", 0}, Accepted{u"50", 50}, Accepted{u"+16", 16},
                    Accepted{u"-19", -19}, Accepted{u"-0", 0}, Accepted{u"+0", 0},
                    Accepted{u"   7", 7}, Accepted{u"  -7", -7}, Accepted{u"09", 9},
                    Accepted{u"0000000000000000001", 1}, Accepted{u"2147483647", kMax},
                    Accepted{u"-2147483648", kMin}, Accepted{u"+2147483647", kMax},
                    Accepted{u"-000002147483648", kMin}, Accepted{u"-2147483647", -kMax}));

// Hexadecimal digits are a 32-bit pattern, so $FFFFFFFF is -1, and a minus negates modulo 2^32:
// -$FFFFFFFF gives 1, while -$80000000 stays kMin.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ParseWholeNumberAccepts,
    testing::Values(Accepted{u"$1F", 31}, Accepted{u"$1f", 31}, Accepted{u"x1F", 31},
                    Accepted{u"X1f", 31}, Accepted{u"0x1F", 31}, Accepted{u"0X1F", 31},
                    Accepted{u"$0", 0}, Accepted{u"0x0", 0}, Accepted{u"-$1F", -31},
                    Accepted{u"+$1F", 31}, Accepted{u"  -x10", -16}, Accepted{u"$aBcDeF", 0xABCDEF},
                    Accepted{u"$7FFFFFFF", kMax}, Accepted{u"$80000000", kMin},
                    Accepted{u"$FFFFFFFF", -1}, Accepted{u"0xDEADBEEF", -559038737},
                    Accepted{u"-$80000000", kMin}, Accepted{u"-$FFFFFFFF", 1},
                    Accepted{u"-$7FFFFFFF", -kMax}, Accepted{u"$000000000FFFFFFFF", -1},
                    Accepted{u"0x00000000000", 0}));

// ---- ParseWholeNumber: refused texts and the message ----

class ParseWholeNumberRefuses : public testing::TestWithParam<const char16_t*> {};

TEST_P(ParseWholeNumberRefuses, ThrowsWithTheWholeText) {
    const QString text = QString::fromUtf16(GetParam());
    try {
        const std::int32_t value = ParseWholeNumber(text);
        ADD_FAILURE() << "accepted as " << value;
    } catch (const NotAWholeNumber& e) {
        // The right side is a std::string, so the characters are compared, not the pointers.
        EXPECT_EQ(e.what(), ExpectedConvertMessage(text));
    }
}

// Plain spaces are accepted in front only; a tab, line feed or no-break space is refused even
// there.
INSTANTIATE_TEST_SUITE_P(Blanks, ParseWholeNumberRefuses,
                         testing::Values(u"", u" ", u"   ", u"50 ", u" 50 ", u"\t50", u"50\t",
                                         u"\u00A050", u"5 0", u"- 5", u"+ 5", u"\n5"));

// The sign belongs before the prefix: -$1F is accepted, $-1 is not.
INSTANTIATE_TEST_SUITE_P(Signs, ParseWholeNumberRefuses,
                         testing::Values(u"+", u"-", u"  -", u"+-5", u"-+5", u"--5", u"++5", u"5-",
                                         u"$-1", u"0x-1"));

// 4294967295 fits 32 bits but is refused in decimal, unlike its hexadecimal twin $FFFFFFFF.
INSTANTIATE_TEST_SUITE_P(DecimalRange, ParseWholeNumberRefuses,
                         testing::Values(u"2147483648", u"+2147483648", u"-2147483649",
                                         u"4294967295", u"4294967296", u"99999999999",
                                         u"-99999999999999999999"));

// A prefix needs at least one digit after it, may appear once, and allows eight digits after
// leading zeros.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ParseWholeNumberRefuses,
                         testing::Values(u"$", u"x", u"X", u"0x", u"0X", u"-$", u"+0x", u"$ 1",
                                         u"0x 1", u"$100000000", u"$FFFFFFFFF", u"-$100000000",
                                         u"$G", u"0x1G", u"$$1", u"0xx1", u"x$1", u"00x1", u"0$1",
                                         u"1x", u"$1 "));

INSTANTIATE_TEST_SUITE_P(OtherCharacters, ParseWholeNumberRefuses,
                         testing::Values(u"1.5", u"1,5", u"1e3", u"12a", u"1_000", u"abc",
                                         u"\u0663",             // Arabic-Indic digit three
                                         u"\uFF15",             // fullwidth digit five
                                         u"1\u0663", u"\u00B2", // superscript two
                                         u"Zażółć", u"Ω5"));

TEST(ParseWholeNumberMessage, QuotesTheTextVerbatimInUtf8) {
    const auto messageOf = [](const QString& text) -> std::string {
        try {
            ParseWholeNumber(text);
        } catch (const NotAWholeNumber& e) {
            return e.what();
        }
        // Matches none of the expected messages, so a text wrongly accepted fails the comparison.
        return "(accepted)";
    };
    EXPECT_EQ(messageOf(QString()), "'' is not a valid integer value");
    EXPECT_EQ(messageOf(QStringLiteral(" -")), "' -' is not a valid integer value");
    EXPECT_EQ(messageOf(QStringLiteral("50 ")), "'50 ' is not a valid integer value");
    // The expected UTF-8 bytes are escaped, which keeps them independent of the compiler's narrow
    // character set.
    EXPECT_EQ(messageOf(QString::fromUtf16(u"Zażółć")),
              "'Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87' is not a valid integer value");
}

// The error display shows every failure that is a std::exception, this one among them.
static_assert(std::is_base_of_v<std::runtime_error, NotAWholeNumber>);

} // namespace
