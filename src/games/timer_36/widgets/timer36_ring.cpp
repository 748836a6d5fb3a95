/*
 * Draws a countdown as an arc that covers a given fraction of a circle. The constructor and the
 * numeric setters bring their input into range before storing it, and paintEvent works from the
 * stored values; a setter that finds nothing new returns without a repaint.
 */
#include "games/timer_36/widgets/timer36_ring.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vg::timer36 {

namespace {

double inRange(double percent) {
    // NaN and both infinities become 0, an empty ring; clamp alone would let NaN through.
    return std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
}

} // namespace

CircularPercentIndicator::CircularPercentIndicator(QColor progressColor, double radius, double percent,
                                                   double lineWidth, QWidget* parent)
    : QWidget(parent), m_color(progressColor), m_radius(std::max(0.0, radius)), m_percent(inRange(percent)),
      m_lineWidth(std::max(0.0, lineWidth)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so the circle is not cut: a radius of 20.3 gives a side of 41.
    const int side = int(std::ceil(2 * m_radius));
    setFixedSize(side, side);
}

void CircularPercentIndicator::setProgressColor(QColor color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void CircularPercentIndicator::setPercent(double percent) {
    percent = inRange(percent);
    if (percent == m_percent)
        return;
    m_percent = percent;
    update();
}

void CircularPercentIndicator::setRadius(double radius, double lineWidth) {
    radius = std::max(0.0, radius);
    lineWidth = std::max(0.0, lineWidth);
    if (radius == m_radius && lineWidth == m_lineWidth)
        return;
    m_radius = radius;
    m_lineWidth = lineWidth;
    const int side = int(std::ceil(2 * m_radius));
    setFixedSize(side, side);
    update();
}

void CircularPercentIndicator::paintEvent(QPaintEvent*) {
    if (m_percent <= 0 || m_lineWidth <= 0 || m_radius <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double arcRadius = m_radius - m_lineWidth / 2;
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QRectF arc(centre.x() - arcRadius, centre.y() - arcRadius, 2 * arcRadius, 2 * arcRadius);
    QPen pen(m_color, m_lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // drawArc counts in sixteenths of a degree: a percent of 0.25 is 90 degrees, or 1440.
    p.setBrush(Qt::NoBrush);
    // From 12 o'clock; a positive span runs counter-clockwise.
    p.drawArc(arc, 90 * 16, int(std::lround(sweepDegrees() * 16)));
}

} // namespace vg::timer36
