// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The whole-number conversion on any bytes, read twice: as UTF-8, the way typed text arrives and
// the way byte-wise mutations of the seeds stay readable, and as raw UTF-16 code units, which
// reach every QChar (lone surrogates, NUL, digits of other scripts, and units whose low byte
// looks like an ASCII digit, sign or prefix). Each reading must give the value the reference
// reading gives, or the conversion failure with the whole text in its message.
#include "outcome.h"
#include "reference_whole_number.h"
#include "whole_number.h"

#include <QChar>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const QString& text, const std::string& what) {
    std::fprintf(stderr, "ParseWholeNumber(\"%s\"): %s\n", text.toStdString().c_str(),
                 what.c_str());
    std::abort();
}

void Check(const QString& text) {
    const std::optional<std::int32_t> expected = reference::ParseWholeNumber(text);
    try {
        const std::int32_t value = tarvelin::ParseWholeNumber(text);
        if (!expected)
            Fail(text, "accepted as " + std::to_string(value) + ", the reference refuses it");
        if (value != *expected)
            Fail(text,
                 "gave " + std::to_string(value) + " instead of " + std::to_string(*expected));
    } catch (const tarvelin::NotAWholeNumber& e) {
        if (expected)
            Fail(text, "refused, the reference reads " + std::to_string(*expected));
        if (!outcome::IsConversionMessage(e.what(), text))
            Fail(text, std::string("refused with the message ") + e.what());
    }
}

QString FromUtf16Units(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> units(size / 2);
    if (!units.empty())
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    // Not QString::fromUtf16, which would take a leading byte order mark away.
    return QString(reinterpret_cast<const QChar*>(units.data()),
                   static_cast<qsizetype>(units.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    Check(FromUtf16Units(data, size));
    return 0;
}
