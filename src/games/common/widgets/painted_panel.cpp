/*
 * Paints a panel through a supplied function and can skip repaints that miss what the function
 * draws. For that the function runs once on a transparent image, whose non-transparent pixels give
 * the bounds kept until redraw() or a new size. Painting and measuring share paintWith(), so both
 * use the same render hints.
 */
#include "games/common/widgets/painted_panel.h"

#include "framework/picture_store.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>

namespace vg {

PaintedPanel::PaintedPanel(Painter painter, QWidget* parent, Taps taps)
    : QWidget(parent), m_painter(std::move(painter)), m_taps(taps) {}

void PaintedPanel::paintOnlyItsInk() {
    m_onlyInk = true;
    m_ink.reset();
}

void PaintedPanel::redraw() {
    m_ink.reset();
    update();
}

void PaintedPanel::paintWith(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter(p, rect());
    // The measuring pass in ink() counts as a draw as well.
    ++m_draws;
}

QRect PaintedPanel::ink() {
    if (m_ink && m_inkSize == size())
        return *m_ink;
    const qreal dpr = devicePixelRatioF();
    QImage aside((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    aside.setDevicePixelRatio(dpr);
    aside.fill(Qt::transparent);
    {
        QPainter p(&aside);
        const pictures::PaintingFor holder(this);
        paintWith(p);
    }
    // Grows into the bounding box in device pixels. At a ratio of 2, columns 3 to 6 span 1.5 to
    // 3.5 in widget units, round outwards to 1 to 4 and end as 0 to 5 with the extra pixel.
    QRect drawn;
    for (int y = 0; y < aside.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(aside.constScanLine(y));
        for (int x = 0; x < aside.width(); ++x)
            if (qAlpha(row[x]) != 0)
                drawn |= QRect(x, y, 1, 1);
    }
    // In the widget's own pixels, rounded outwards, and a pixel more: text drawn on the screen
    // may be filtered a pixel wider than on a transparent picture.
    m_ink = drawn.isEmpty() ? QRect()
                            : QRectF(QPointF(drawn.topLeft()) / dpr, QSizeF(drawn.size()) / dpr)
                                  .toAlignedRect()
                                  .adjusted(-1, -1, 1, 1);
    // A panel that draws nothing stores an empty rectangle, which still counts as measured, so it
    // is not drawn aside again on each repaint.
    m_inkSize = size();
    return *m_ink;
}

void PaintedPanel::paintEvent(QPaintEvent* e) {
    if (m_onlyInk && !e->region().intersects(ink()))
        return;
    QPainter p(this);
    paintWith(p);
}

void PaintedPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (m_taps == Taps::LeftButton && e->button() != Qt::LeftButton)
        return;
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position decides whether it is a tap.
    if (onTap && rect().contains(e->position().toPoint()))
        onTap();
}

} // namespace vg
