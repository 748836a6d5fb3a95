#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vg {

enum class PosAlign { Left = 0, Center = 1, Right = 2 };

// The style of one piece of text. Sizes are the printer's multipliers, 1 to 8.
struct PosStyles {
    PosAlign align = PosAlign::Left;
    bool bold = false;
    int height = 1;
    int width = 1;
};

// One column of a row on the 12-unit grid.
struct PosColumn {
    QString text;
    int width = 1; // in twelfths of the line
    PosStyles styles;
};

// ESC/POS bytes for a 58 mm receipt printer: 372 dots a line, 32 characters of 11.625 dots at
// normal size, text in CP1252. It only makes bytes; it remembers the character size last sent
// so that the size command goes out only when the size changes.
class EscPosGenerator {
public:
    static constexpr int kDotsPerLine = 372;
    static constexpr double kCharDots = 11.625;
    static constexpr int kCharsPerLine = 32;
    static constexpr int kGridUnits = 12;
    // Dots left free before the next column.
    static constexpr int kColumnGap = 5;
    // ESC t number of Windows-1252 in the common 58 mm printer profiles.
    static constexpr int kCp1252Table = 16;

    explicit EscPosGenerator(int cp1252Table = kCp1252Table);

    // ESC @: the printer's power-on state (also forgets the code table).
    QByteArray reset();
    // ESC t n: the CP1252 code table for all text that follows.
    QByteArray codeTable() const;
    // One line of text and a line feed. Text the printer line cannot hold is left to the
    // printer's own wrapping.
    QByteArray text(const QString& text, PosStyles styles = {});
    // One row of columns whose widths add up to 12, each text placed in its own room; a text
    // longer than its room goes on in the same column of the rows below, trimmed of blanks.
    // Throws std::invalid_argument for widths that do not fill the grid.
    QByteArray row(const QList<PosColumn>& columns);
    // A line of 32 dashes, left-aligned and plain.
    QByteArray rule();
    // A centred Code 39 barcode, 100 dots high, its text printed below the bars. Throws
    // std::invalid_argument for an empty text or a character Code 39 has no bar pattern for.
    QByteArray barcode39(const QByteArray& data) const;
    // ESC d n: feeds n lines.
    QByteArray feed(int lines) const;
    // Five line feeds to bring the last line past the blade, then a full cut.
    QByteArray cut() const;

    // Where unit k of the grid starts, in dots.
    static int unitStart(int unit);
    // How many characters of the given width multiplier fit in a column.
    static int roomChars(int fromUnit, int widthUnits, int sizeWidth = 1);

private:
    QByteArray piece(int position, const PosStyles& styles, const QByteArray& encoded);

    int m_cp1252Table;
    int m_size = 0; // the GS ! value the printer holds
};

} // namespace vg
