#include "games/common/widgets/multiplier_strip.h"

#include "framework/screen_metrics.h"

#include <QPainter>

#include <cmath>

namespace vg {

MultiplierStrip::MultiplierStrip(QStringList images, Geometry geometry, QWidget* parent)
    : QWidget(parent), m_images(std::move(images)), m_geometry(geometry) {
    for (const QString& image : m_images)
        m_pixmaps.append(QPixmap(QStringLiteral(":/") + image));
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    m_slide.setDuration(cycleMs);
    m_slide.setLoopCount(-1);
    m_slide.setEasingCurve(QEasingCurve::Linear);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    relayout();
}

double MultiplierStrip::progress() const {
    return m_slide.currentValue().toDouble();
}

void MultiplierStrip::relayout() {
    setFixedSize(int(std::lround(m_geometry.windowWidth * screenWidth)),
                 int(std::lround(m_geometry.windowHeight * screenWidth)));
}

void MultiplierStrip::showEvent(QShowEvent*) {
    // Each appearance starts at the row's beginning.
    m_slide.stop();
    m_slide.start();
}

void MultiplierStrip::hideEvent(QHideEvent*) {
    m_slide.stop();
}

void MultiplierStrip::paintEvent(QPaintEvent*) {
    if (m_pixmaps.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(rect());
    const double badgeW = m_geometry.badgeWidth * screenWidth;
    const double badgeH = m_geometry.badgeHeight * screenWidth;
    const double margin = m_geometry.margin * screenWidth;
    const double step = badgeW + 2 * margin;
    const double y = (height() - badgeH) / 2;
    double x = rowOffset(progress());
    for (int k = 0; k < repeats * int(m_pixmaps.size()); ++k, x += step) {
        const double left = x + margin;
        if (left + badgeW < 0)
            continue;
        if (left > width())
            break;
        p.drawPixmap(QRectF(left, y, badgeW, badgeH), m_pixmaps[k % m_pixmaps.size()], QRectF());
    }
}

} // namespace vg
