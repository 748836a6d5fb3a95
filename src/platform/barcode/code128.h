#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace vg::code128 {

// A Code 128 reader needs ten module widths of blank on either side of the bars.
inline constexpr int kQuietModules = 10;

// The symbol of a text, one entry per module (true = bar), quiet zones left out. Empty with
// `error` set when the text cannot be encoded (empty, too long, or a character outside
// Latin-1).
struct Symbol {
    QList<bool> modules;
    QString error;
    bool ok() const { return !modules.isEmpty(); }
};
Symbol encode(const QString& text);

// Draws the bars of `text` in black into `rect`, the full height of it, with no human-readable
// line. With `quietZones` the outer ten modules on either side are left blank inside `rect`.
// Returns false, drawing nothing, when the text cannot be encoded; `error` then says why.
bool paint(QPainter& painter, const QRectF& rect, const QString& text, bool quietZones = true,
           QString* error = nullptr);

// Draws an encoded symbol as above.
void paint(QPainter& painter, const QRectF& rect, const Symbol& symbol, bool quietZones = true);

} // namespace vg::code128
