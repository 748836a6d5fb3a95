#include "games/common/widgets/painted_panel.h"

#include <QMouseEvent>

namespace vg {

PaintedPanel::PaintedPanel(Painter painter, QWidget* parent, Taps taps)
    : QWidget(parent), m_painter(std::move(painter)), m_taps(taps) {}

void PaintedPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter(p, rect());
}

void PaintedPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (m_taps == Taps::LeftButton && e->button() != Qt::LeftButton)
        return;
    if (onTap && rect().contains(e->position().toPoint()))
        onTap();
}

} // namespace vg
