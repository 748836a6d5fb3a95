/*
 * Builds ESC/POS byte strings for a 372-dot line, computing where each text starts instead of
 * leaving the layout to the printer. text() and row() encode to CP1252, measure the result in dots
 * and hand a start position to piece(), which writes the style commands before the characters. The
 * one state that changes is the size last sent, so the returned bytes must reach the printer
 * complete and in the order they were made. Send reset() first and codeTable() after it, since a
 * reset also drops the code table.
 */
#include "platform/printing/esc_pos_generator.h"

#include "platform/printing/cp1252.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vg {

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;
constexpr char LF = 0x0A;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The width goes in the high four bits and the height in the low four, each less one: width 2 and
// height 3 give 0x12. Values outside 1 to 8 are clamped.
int sizeCode(const PosStyles& s) {
    const int w = std::clamp(s.width, 1, 8);
    const int h = std::clamp(s.height, 1, 8);
    return ((w - 1) << 4) | (h - 1);
}

// Multiplied before rounding down, so the fraction is lost once per text and not per character: 12
// characters take 139 dots (139.5), 32 take 372.
int textDots(int chars, int sizeWidth) {
    return int(std::floor(chars * EscPosGenerator::kCharDots * sizeWidth));
}

// Lower-case letters are refused, and so is '*', which Code 39 reserves as its start and stop
// mark.
bool code39Holds(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' || c == '.' || c == '$' ||
           c == '/' || c == '+' || c == '%';
}

// Takes the first `n` characters; the rest, trimmed, is what a following row carries on.
QString takeChars(QString& text, int n) {
    // Counted in code points so that a cut does not split a surrogate pair and the count matches
    // the encoded bytes.
    const QList<uint> ucs = text.toUcs4();
    if (ucs.size() <= n) {
        QString all = text;
        text.clear();
        return all;
    }
    const QString head = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), n);
    text =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()) + n, ucs.size() - n).trimmed();
    return head;
}

} // namespace

EscPosGenerator::EscPosGenerator(int cp1252Table) : m_cp1252Table(cp1252Table) {}

QByteArray EscPosGenerator::reset() {
    // ESC @ returns the printer to normal size, which is code 0, so the remembered value must
    // follow.
    m_size = 0;
    return bytes({ESC, '@'});
}

QByteArray EscPosGenerator::codeTable() const {
    return bytes({ESC, 't', m_cp1252Table});
}

int EscPosGenerator::unitStart(int unit) {
    // Unit 6 starts at 372 * 6 / 12 - 1 = 185 and unit 12, the end of the line, at 371.
    return unit == 0 ? 0 : kDotsPerLine * unit / kGridUnits - 1;
}

int EscPosGenerator::roomChars(int fromUnit, int widthUnits, int sizeWidth) {
    const int room = unitStart(fromUnit + widthUnits) - kColumnGap - unitStart(fromUnit);
    // Units 0 to 6 leave 185 - 5 - 0 = 180 dots, or 15 characters at normal width. The minimum of
    // 1 lets row() make progress even in a column too narrow for one character.
    return std::max(1, int(std::floor(room / (kCharDots * std::clamp(sizeWidth, 1, 8)))));
}

QByteArray EscPosGenerator::piece(int position, const PosStyles& styles, const QByteArray& encoded) {
    QByteArray out;
    position = std::max(0, position);
    // The position goes low byte first: 300 is 0x2C, 0x01. Text too wide for its room can give a
    // negative start, which is clamped to 0 above.
    out += bytes({ESC, '$', position & 0xFF, (position >> 8) & 0xFF});
    out += bytes({ESC, 'a', int(styles.align)});
    out += bytes({ESC, 'E', styles.bold ? 1 : 0});
    out += bytes({ESC, '-', 0});
    const int size = sizeCode(styles);
    if (size != m_size) {
        out += bytes({GS, '!', size});
        m_size = size;
    }
    // FS . leaves the multi-byte character mode, in which bytes above 0x7F would be read as halves
    // of double-byte characters.
    out += bytes({FS, '.'});
    out += encoded;
    return out;
}

QByteArray EscPosGenerator::text(const QString& text, PosStyles styles) {
    const QByteArray encoded = encodeCp1252(text);
    const int used = textDots(int(encoded.size()), std::clamp(styles.width, 1, 8));
    // Twelve centred characters at normal size start at (372 - 139) / 2 = 116.
    int position = 0;
    if (styles.align == PosAlign::Center)
        position = (kDotsPerLine - used) / 2;
    else if (styles.align == PosAlign::Right)
        position = kDotsPerLine - used;
    return piece(position, styles, encoded) + LF;
}

QByteArray EscPosGenerator::row(const QList<PosColumn>& columns) {
    int total = 0;
    for (const PosColumn& c : columns) {
        if (c.width < 1)
            throw std::invalid_argument("a column must be at least one unit wide");
        total += c.width;
    }
    // The full sum is required because each column's start is the sum of the widths before it.
    if (total != kGridUnits)
        throw std::invalid_argument("column widths must add up to 12");

    QStringList left;
    for (const PosColumn& c : columns)
        left.append(c.text);

    QByteArray out;
    bool first = true;
    // The first pass runs even when all texts are empty, so such a row still feeds one line. Later
    // passes go on until each column has used up its text.
    while (first || std::any_of(left.begin(), left.end(), [](const QString& s) { return !s.isEmpty(); })) {
        first = false;
        int unit = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const PosColumn& c = columns[i];
            const int sizeWidth = std::clamp(c.styles.width, 1, 8);
            // takeChars shortens left[i] in place, and the next pass continues from there. A
            // used-up column gives an empty piece but still advances the grid.
            const QByteArray encoded = encodeCp1252(takeChars(left[i], roomChars(unit, c.width, sizeWidth)));
            const int start = unitStart(unit);
            const int room = unitStart(unit + c.width) - kColumnGap - start;
            const int used = textDots(int(encoded.size()), sizeWidth);
            int position = start;
            if (c.styles.align == PosAlign::Center)
                position = start + (room - used) / 2;
            else if (c.styles.align == PosAlign::Right)
                position = start + room - used;
            out += piece(position, c.styles, encoded);
            unit += c.width;
        }
        out += LF;
    }
    return out;
}

QByteArray EscPosGenerator::rule() {
    return text(QString(kCharsPerLine, QLatin1Char('-')));
}

QByteArray EscPosGenerator::barcode39(const QByteArray& data) const {
    if (data.isEmpty())
        throw std::invalid_argument("a barcode needs at least one character");
    for (char c : data)
        if (!code39Holds(c))
            throw std::invalid_argument("Code 39 cannot hold the character '" + std::string(1, c) + "'");
    QByteArray out = bytes({ESC, 'a', 1, GS, 'H', 2, GS, 'h', 100, GS, 'k', 4});
    out += data;
    // This form of GS k ends its data with a zero byte; without it the printer would take what
    // follows as part of the barcode.
    out += char(0);
    return out;
}

QByteArray EscPosGenerator::feed(int lines) const {
    return bytes({ESC, 'd', std::clamp(lines, 0, 255)});
}

QByteArray EscPosGenerator::cut() const {
    return QByteArray(5, LF) + bytes({GS, 'V', '0'});
}

} // namespace vg
