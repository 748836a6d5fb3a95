#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vg {

// Simple filled glyphs drawn into the square centred in `box` (no image assets needed).
void paintPersonIcon(QPainter& painter, const QRectF& box, const QColor& color);
void paintLockIcon(QPainter& painter, const QRectF& box, const QColor& color);

} // namespace vg
