// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// What one recalculation may end in, whatever its inputs: two result texts in the fixed-point
// form, or one of the system's failures with its message. Shared by the tests and the fuzz
// targets.
#pragma once

#include "recalculation.h"
#include "whole_number.h"

#include <QChar>
#include <QString>
#include <cstring>
#include <optional>
#include <solar/solar_position.h>
#include <string>

namespace outcome {

inline bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The "%5.2f" form: blanks only to pad to five characters, an optional '-', the integer digits
// without needless leading zeros, the separator, exactly two digits; no sign on a zero.
inline bool IsFixedText(const QString& text, QChar separator) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (text.size() < 5 || (i > 0 && text.size() != 5))
        return false;
    const bool negative = i < text.size() && text[i] == u'-';
    i += negative;
    const qsizetype integerStart = i;
    while (i < text.size() && IsAsciiDigit(text[i]))
        ++i;
    const qsizetype integerDigits = i - integerStart;
    if (integerDigits == 0 || (integerDigits > 1 && text[integerStart] == u'0'))
        return false;
    if (text.size() != i + 3 || text[i] != separator || !IsAsciiDigit(text[i + 1]) ||
        !IsAsciiDigit(text[i + 2]))
        return false;
    const bool zero = text.mid(integerStart).count(u'0') == text.size() - integerStart - 1;
    return !(negative && zero);
}

// The value a fixed-point text shows.
inline double ShownValue(const QString& text, QChar separator) {
    QString plain = text.trimmed();
    plain.replace(separator, u'.');
    return plain.toDouble();
}

inline bool IsFaultMessage(const std::string& message) {
    return message == "Invalid floating point operation" ||
           message == "Floating point division by zero" || message == "Floating point overflow";
}

inline std::string ConversionMessage(const QString& text) {
    return ("'" + text + "' is not a valid integer value").toStdString();
}

// Whether a failure's what() is the conversion message for text. what() is a C string, so of a
// text that holds U+0000 it can carry only what comes before it.
inline bool IsConversionMessage(const char* what, const QString& text) {
    return std::strcmp(what, ConversionMessage(text).c_str()) == 0;
}

// Runs the recalculation and says what was wrong with how it ended, or nothing when it ended in
// a permitted way. With conversionFailure set, the run must end in exactly that conversion
// failure; without it, no conversion may fail.
inline std::optional<std::string> Problem(const tarvelin::ControlValues& values,
                                          const std::optional<QString>& conversionFailure) {
    const QChar separator = values.decimalSeparator;
    try {
        const tarvelin::ResultTexts texts = tarvelin::Recalculate(values);
        if (conversionFailure)
            return "no conversion failure for '" + conversionFailure->toStdString() + "'";
        if (!IsFixedText(texts.altitude, separator) || !IsFixedText(texts.azimuth, separator))
            return "result texts \"" + texts.altitude.toStdString() + "\" and \"" +
                   texts.azimuth.toStdString() + "\"";
        const double altitude = ShownValue(texts.altitude, separator);
        const double azimuth = ShownValue(texts.azimuth, separator);
        if (!(altitude >= -90 && altitude <= 90 && azimuth >= 0 && azimuth <= 360))
            return "altitude " + texts.altitude.toStdString() + " or azimuth " +
                   texts.azimuth.toStdString() + " out of its range";
        return std::nullopt;
    } catch (const tarvelin::NotAWholeNumber& e) {
        if (!conversionFailure)
            return std::string("unexpected conversion failure: ") + e.what();
        if (!IsConversionMessage(e.what(), *conversionFailure))
            return std::string("conversion failure ") + e.what() + " instead of one for '" +
                   conversionFailure->toStdString() + "'";
        return std::nullopt;
    } catch (const solar::FloatingPointError& e) {
        if (conversionFailure)
            return std::string("fault ") + e.what() + " instead of a conversion failure";
        if (!IsFaultMessage(e.what()))
            return std::string("fault with the message ") + e.what();
        return std::nullopt;
    }
}

} // namespace outcome
