// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "fixed_point.h"
#include "qstring_printing.h"

#include <QString>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// One row of the tables. The width is a minimum that includes sign and separator, so 188.52 at
// width 5 still takes six characters.
struct Fixed {
    double value;
    int width;
    int decimals;
    const char* expected; // written with '.' as the separator
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Fixed.
void PrintTo(const Fixed& c, std::ostream* os) {
    *os << c.value << " %" << c.width << '.' << c.decimals << "f -> \"" << c.expected << '"';
}

// The parameter pairs a row with a separator, so one table covers both the point and the comma.
class FormatFixedTable : public testing::TestWithParam<std::tuple<Fixed, char16_t>> {};

TEST_P(FormatFixedTable, GivesTheText) {
    const auto& [c, separator] = GetParam();
    QString expected = QString::fromLatin1(c.expected);
    // The swap touches nothing but the separator, because padding, sign and digits contain no '.'.
    // Rows with no decimals, such as "3", pass through unchanged and expect the same text for both
    // separators.
    expected.replace(u'.', QChar(separator));
    EXPECT_EQ(tarvelin::FormatFixed(c.value, c.width, c.decimals, QChar(separator)), expected);
}

// A negative value that rounds to zero loses its minus: -0.004 gives " 0.00", while -0.005 rounds
// to -0.01 and keeps it. Rounding may also lengthen the text, as when 99.999 becomes "100.00".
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

// Width 0 adds no padding. At width 8, -5.5 is five characters with its sign and gets three blanks
// before the minus. With no decimals the separator disappears too.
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

// The words are padded to the width like numbers, and the decimals are ignored. The minus of an
// infinity is kept and counts towards the width, but the sign of a NaN is dropped.
TEST(FormatFixed, NonFiniteValuesArePaddedWords) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(tarvelin::FormatFixed(inf, 5, 2, u'.'), "  INF");
    EXPECT_EQ(tarvelin::FormatFixed(-inf, 5, 2, u'.'), " -INF");
    EXPECT_EQ(tarvelin::FormatFixed(nan, 5, 2, u','), "  NAN");
    EXPECT_EQ(tarvelin::FormatFixed(-nan, 5, 2, u','), "  NAN");
    EXPECT_EQ(tarvelin::FormatFixed(inf, 0, 2, u'.'), "INF");
}

// DBL_MAX is about 1.797e308 and has 309 integer digits: 18 significant ones, the last rounded up
// to 1, then 291 zeros.
TEST(FormatFixed, LargestDoubleGetsAllItsIntegerDigits) {
    const QString expected =
        QStringLiteral("179769313486231571") + QString(291, u'0') + QStringLiteral(",00");
    EXPECT_EQ(tarvelin::FormatFixed(DBL_MAX, 5, 2, u','), expected);
    EXPECT_EQ(tarvelin::FormatFixed(-DBL_MAX, 5, 2, u','), u'-' + expected);
}

// QApplication may switch the C library to a locale whose decimal point is ','; the text must
// still carry only the separator it was given.
TEST(FormatFixed, IgnoresTheCLibraryLocale) {
    // A null name only queries the locale. The answer is copied into a string because a later
    // setlocale call may overwrite the storage it points to.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name :
         {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            switched = true;
            break;
        }
    }
    // Skipping here leaves nothing to restore, since a failed setlocale call does not change the
    // locale.
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const QString dot = tarvelin::FormatFixed(-12.3456, 5, 2, u'.');
    // U+066B lies outside Latin-1, so a separator narrowed to one byte would show up here.
    const QString other = tarvelin::FormatFixed(1000.005, 0, 2, u'\u066B');
    // The locale belongs to the whole process, so it is put back before the checks, once both
    // texts have been made under the switched one.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(dot, "-12.35");
    EXPECT_EQ(other, QString::fromUtf16(u"1000\u066B01"));
}

} // namespace
