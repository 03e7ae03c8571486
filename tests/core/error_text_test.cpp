// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors
#include "error_text.h"
#include "qstring_printing.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// The last character is judged by its code alone. Digits and letters such as 'e' and 'ą' lie above
// U+002E and gain a full stop, while a space (U+0020) and a line feed (U+000A) lie below it and
// leave the text unchanged. An empty message has no last character and stays empty.
TEST(ErrorBoxText, AppendsAFullStopUnlessTheLastCharacterIsAtOrBelowIt) {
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
        const QString message = QString::fromUtf16(c.message);
        // Names the failing row in the report, since one test runs the whole table.
        SCOPED_TRACE(message.toStdString());
        EXPECT_EQ(tarvelin::ErrorBoxText(message), QString::fromUtf16(c.text));
    }
}

} // namespace
