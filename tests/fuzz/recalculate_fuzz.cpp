// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// The recalculation on any four field texts, any date of the calendar (0001-01-01 to
// 9999-12-31), any time of day, either summer-time state and either decimal separator. It must
// end in two result texts of the fixed-point form or in one of the system's failures: the
// conversion failure of the first field the reference reading refuses, or a floating-point
// fault.
//
// Input: bytes 0-3 (little-endian) pick the date, bytes 4-7 the time in milliseconds, bit 0 of
// byte 8 ticks summer time and bit 1 picks ',' as the separator; the rest is the four field
// texts in UTF-8, separated by newlines (the last one takes any further newline). Missing bytes
// count as zero, missing fields as empty.
#include "outcome.h"
#include "recalculation.h"
#include "reference_whole_number.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr std::size_t HeaderSize = 9;

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

tarvelin::ControlValues Decode(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, HeaderSize> header{};
    for (std::size_t i = 0; i < HeaderSize && i < size; ++i)
        header[i] = data[i];
    static const qint64 first = QDate(1, 1, 1).toJulianDay();
    static const qint64 days = QDate(9999, 12, 31).toJulianDay() - first + 1;
    constexpr std::uint32_t msecsPerDay = 24 * 60 * 60 * 1000;

    tarvelin::ControlValues values;
    values.date = QDate::fromJulianDay(first + LittleEndian32(header.data()) % days);
    values.time = QTime::fromMSecsSinceStartOfDay(
        static_cast<int>(LittleEndian32(header.data() + 4) % msecsPerDay));
    values.summerTime = (header[8] & 1) != 0;
    values.decimalSeparator = (header[8] & 2) != 0 ? u',' : u'.';

    const QString texts = size > HeaderSize
                              ? QString::fromUtf8(reinterpret_cast<const char*>(data + HeaderSize),
                                                  static_cast<qsizetype>(size - HeaderSize))
                              : QString();
    QString* fields[] = {&values.latitudeDegrees, &values.latitudeHundredths,
                         &values.longitudeDegrees, &values.longitudeHundredths};
    qsizetype start = 0;
    for (std::size_t i = 0; i < 4 && start <= texts.size(); ++i) {
        qsizetype end = i < 3 ? texts.indexOf(u'\n', start) : -1;
        if (end < 0)
            end = texts.size();
        *fields[i] = texts.sliced(start, end - start);
        start = end + 1;
    }
    return values;
}

// The text of the first field the reference reading refuses.
std::optional<QString> FirstRefusedField(const tarvelin::ControlValues& values) {
    for (const QString* text : {&values.latitudeDegrees, &values.latitudeHundredths,
                                &values.longitudeDegrees, &values.longitudeHundredths}) {
        if (!reference::ParseWholeNumber(*text))
            return *text;
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tarvelin::ControlValues values = Decode(data, size);
    if (const auto problem = outcome::Problem(values, FirstRefusedField(values))) {
        std::fprintf(stderr,
                     "Recalculate(%s %s, summer time %d, '%c', \"%s\" \"%s\" \"%s\" \"%s\"): %s\n",
                     values.date.toString(Qt::ISODate).toStdString().c_str(),
                     values.time.toString(u"HH:mm:ss.zzz").toStdString().c_str(), values.summerTime,
                     static_cast<char>(values.decimalSeparator.unicode()),
                     values.latitudeDegrees.toStdString().c_str(),
                     values.latitudeHundredths.toStdString().c_str(),
                     values.longitudeDegrees.toStdString().c_str(),
                     values.longitudeHundredths.toStdString().c_str(), problem->c_str());
        std::abort();
    }
    return 0;
}
