/*
 * Turns text into a row of bar and space modules with zint, then draws that row with QPainter.
 * encode() reports failure through an empty module list plus an error text, and both paint()
 * overloads test for it before touching the painter. The text overload encodes and passes the
 * result to the symbol overload, where all the drawing happens.
 */
#include "platform/barcode/code128.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace vg::code128 {

Symbol encode(const QString& text) {
    Symbol out;
    if (text.isEmpty()) {
        out.error = QStringLiteral("Code 128: nothing to encode");
        return out;
    }
    // Owns the zint symbol, so every return below frees it.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> sym(ZBarcode_Create(), &ZBarcode_Delete);
    if (!sym) {
        out.error = QStringLiteral("Code 128: out of memory");
        return out;
    }
    sym->symbology = BARCODE_CODE128;
    sym->input_mode = UNICODE_MODE; // UTF-8 in, Latin-1 in the symbol
    const QByteArray utf8 = text.toUtf8();
    const int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                   int(utf8.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still used. The size checks guard the
    // read of row 0 that follows.
    if (rc >= ZINT_ERROR || sym->rows < 1 || sym->width < 1) {
        out.error =
            QStringLiteral("Code 128 cannot hold \"%1\": %2").arg(text, QString::fromUtf8(sym->errtxt));
        return out;
    }
    // A linear symbol is its first row; zint keeps a row's modules as bits, lowest bit first.
    out.modules.reserve(sym->width);
    // x >> 3 picks the byte and x & 7 the bit in it: module 10 is bit 2 of byte 1.
    for (int x = 0; x < sym->width; ++x)
        out.modules.append(((sym->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0);
    return out;
}

void paint(QPainter& painter, const QRectF& rect, const Symbol& symbol, bool quietZones) {
    if (!symbol.ok() || rect.isEmpty())
        return;
    const int quiet = quietZones ? kQuietModules : 0;
    // The quiet zones share the rectangle with the bars: 90 modules plus 2 * 10 quiet ones in a
    // width of 220 make each module 2 wide.
    const qreal module = rect.width() / qreal(symbol.modules.size() + 2 * quiet);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const auto& m = symbol.modules;
    for (int i = 0; i < m.size();) {
        if (!m[i]) {
            ++i;
            continue;
        }
        // Runs to the first space or the end of the list, so end is one past the bar. With modules
        // 2 wide and a quiet zone of 10, a bar over modules 0 and 1 spans 20 to 24.
        int end = i;
        while (end < m.size() && m[end])
            ++end;
        // One rectangle per bar, edges at exact module multiples so neighbours never overlap.
        const qreal left = rect.left() + (quiet + i) * module;
        const qreal right = rect.left() + (quiet + end) * module;
        painter.drawRect(QRectF(left, rect.top(), right - left, rect.height()));
        i = end;
    }
    painter.restore();
}

bool paint(QPainter& painter, const QRectF& rect, const QString& text, bool quietZones, QString* error) {
    const Symbol symbol = encode(text);
    if (!symbol.ok()) {
        if (error)
            *error = symbol.error;
        return false;
    }
    paint(painter, rect, symbol, quietZones);
    return true;
}

} // namespace vg::code128
