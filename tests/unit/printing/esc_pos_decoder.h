/*
 * Walks an ESC/POS byte stream once, keeping position, alignment, bold and size as it goes, and
 * returns what tests can compare. The sequence 0x1C '.' opens a piece with the settings then in
 * force; the bytes after it are its text until a command or a line feed closes it. Code tables,
 * barcodes, feeds and cuts go into a separate list in their own order. Unknown or shortened
 * commands and text outside a piece throw, so an unexpected byte fails the test.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace vg::test {

// Reads ESC/POS bytes back into what a printer would do with them: pieces of text with the
// position and style in force, per line, and the other commands in order.
struct EscPosPiece {
    // The number of line feeds before the piece, so the first line is 0.
    int line = 0;
    int position = 0;
    int align = 0;
    bool bold = false;
    // The argument byte of GS '!' as it stands, not split into width and height.
    int size = 0;
    QByteArray text;
};

struct EscPosDecoded {
    QList<EscPosPiece> pieces;
    QStringList
        commands; // "code table 16", "barcode 4 0045", "hri 2", "height 100", "cut 48", "feed 1", "reset"
    int lineFeeds = 0;

    QList<EscPosPiece> line(int n) const {
        QList<EscPosPiece> out;
        for (const auto& p : pieces)
            if (p.line == n)
                out.append(p);
        return out;
    }
    // The texts of a line, in order.
    QStringList texts(int n) const {
        QStringList out;
        for (const auto& p : line(n))
            out.append(QString::fromLatin1(p.text));
        return out;
    }
    // The first line whose first piece reads `text`; -1 when none.
    int lineStarting(const QString& text) const {
        // Goes through the pieces in stream order and compares each one, so the match may stand
        // anywhere in its line.
        for (const auto& p : pieces)
            if (QString::fromLatin1(p.text) == text)
                return p.line;
        return -1;
    }
};

inline EscPosDecoded decodeEscPos(const QByteArray& b) {
    EscPosDecoded d;
    int position = 0, align = 0, size = 0;
    bool bold = false;
    // Points into d.pieces, whose elements may move on an append, so it is set anew after each
    // one.
    EscPosPiece* open = nullptr;
    // `i` is the last byte consumed and `n` the number still needed, so i + n must be a valid
    // index. With 3 bytes and i = 1, one more byte is there but two are not.
    auto need = [&](qsizetype i, qsizetype n) {
        if (i + n >= b.size())
            throw std::runtime_error("command cut short at byte " + std::to_string(i));
    };
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = quint8(b[i]);
        if (c == 0x1B) {
            open = nullptr;
            need(i, 1);
            const char op = b[++i];
            switch (op) {
            case '$':
                need(i, 2);
                // Low byte first: 0x2C 0x01 gives 44 + 256 = 300.
                position = quint8(b[i + 1]) | (quint8(b[i + 2]) << 8);
                i += 2;
                break;
            case 'a':
                need(i, 1);
                align = quint8(b[++i]);
                break;
            case 'E':
                need(i, 1);
                bold = quint8(b[++i]) != 0;
                break;
            case '-':
                // The underline setting is stepped over and leaves no trace in the result.
                need(i, 1);
                ++i;
                break;
            case 't':
                need(i, 1);
                d.commands << QStringLiteral("code table %1").arg(quint8(b[++i]));
                break;
            case 'd':
                need(i, 1);
                d.commands << QStringLiteral("feed %1").arg(quint8(b[++i]));
                break;
            case '@':
                d.commands << QStringLiteral("reset");
                break;
            default:
                throw std::runtime_error(std::string("unknown ESC ") + op);
            }
        } else if (c == 0x1D) {
            open = nullptr;
            need(i, 1);
            const char op = b[++i];
            switch (op) {
            case '!':
                need(i, 1);
                size = quint8(b[++i]);
                break;
            case 'H':
                need(i, 1);
                d.commands << QStringLiteral("hri %1").arg(quint8(b[++i]));
                break;
            case 'h':
                need(i, 1);
                d.commands << QStringLiteral("height %1").arg(quint8(b[++i]));
                break;
            case 'V':
                need(i, 1);
                d.commands << QStringLiteral("cut %1").arg(quint8(b[++i]));
                break;
            case 'k': {
                need(i, 1);
                const int m = quint8(b[++i]);
                // The data starts after the type byte and runs to a NUL. With the type at index 2
                // and "0045" at 3 to 6, the NUL is at 7 and 7 - 2 - 1 = 4 bytes are taken.
                const qsizetype end = b.indexOf('\0', i + 1);
                if (end < 0)
                    throw std::runtime_error("barcode without its NUL");
                d.commands << QStringLiteral("barcode %1 %2")
                                  .arg(m)
                                  .arg(QString::fromLatin1(b.mid(i + 1, end - i - 1)));
                // A barcode has no piece to carry the alignment, so it is added to the text of the
                // command.
                d.commands.last().append(QStringLiteral(" align %1").arg(align));
                // Left on the NUL; the loop's own step moves past it.
                i = end;
                break;
            }
            default:
                throw std::runtime_error(std::string("unknown GS ") + op);
            }
        } else if (c == 0x1C) {
            need(i, 1);
            if (b[++i] != '.')
                throw std::runtime_error("unknown FS command");
            // Added before any text is seen, so an empty table cell still counts as a piece with
            // empty text.
            d.pieces.append({d.lineFeeds, position, align, bold, size, {}});
            open = &d.pieces.last();
        } else if (c == 0x0A) {
            open = nullptr;
            ++d.lineFeeds;
        } else {
            if (!open)
                throw std::runtime_error("text outside a piece at byte " + std::to_string(i));
            // Whatever is not ESC, GS, FS or a line feed ends up here, other control bytes such as
            // a carriage return included.
            open->text.append(char(c));
        }
    }
    return d;
}

} // namespace vg::test
