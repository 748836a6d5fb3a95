/*
 * Turns Unicode text into Windows-1252 bytes: encodeCp1252 walks the text by code point, asks
 * cp1252Byte for the byte, and writes the replacement on -1.
 */
#include "platform/printing/cp1252.h"

#include <QList>

#include <array>

namespace vg {

namespace {

// The code points of bytes 0x80..0x9F; 0 where the table leaves the byte undefined.
constexpr std::array<char16_t, 32> kHighBlock = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, //
};

} // namespace

int cp1252Byte(char32_t cp) {
    if (cp < 0x20 || cp == 0x7F)
        return -1;
    if (cp < 0x80)
        return int(cp);
    if (cp >= 0xA0 && cp <= 0xFF)
        return int(cp);
    // The index gives the byte: 0x20AC sits at index 0 and becomes 0x80, 0x0178 at index 31
    // becomes 0x9F.
    for (int i = 0; i < int(kHighBlock.size()); ++i)
        if (kHighBlock[i] != 0 && char32_t(kHighBlock[i]) == cp)
            return 0x80 + i;
    return -1;
}

QByteArray encodeCp1252(const QString& text, char replacement) {
    QByteArray out;
    out.reserve(text.size());
    // UCS-4 joins surrogate pairs, so an emoji costs one replacement, not two.
    for (char32_t cp : text.toUcs4()) {
        const int b = cp1252Byte(cp);
        out.append(b < 0 ? replacement : char(b));
    }
    return out;
}

} // namespace vg
