#include "shell/widgets/circular_percent_indicator.h"

#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <stdexcept>

namespace vg {

namespace {

constexpr QRgb kTrack = 0xFFB8C7CB;
constexpr QRgb kRed = 0xFFF44336;
constexpr QRgb kRedAccent = 0xFFFF5252;
constexpr QRgb kGreen = 0xFF4CAF50;

// A double's decimal text with at least one decimal place: 1.2, -0.1, 2.0, 1e+21, Infinity.
QString decimalText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// Draws one ring: the track, then the arc, both `lineWidth` wide on the circle of `radius`.
struct CirclePainter {
    double lineWidth;
    double sweepDegrees;
    double radius;

    void paint(QPainter& painter, QPointF centre) const {
        const QRectF square(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgba(kTrack), lineWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(square);
        if (sweepDegrees <= 0)
            return;

        QLinearGradient gradient(square.left(), 0, square.right(), 0);
        gradient.setSpread(QGradient::PadSpread);
        gradient.setColorAt(0.0, QColor::fromRgba(kRed));
        gradient.setColorAt(0.2, QColor::fromRgba(kRedAccent));
        for (double stop : {0.4, 0.6, 0.8, 1.0})
            gradient.setColorAt(stop, QColor::fromRgba(kGreen));

        // Qt's angles run counter-clockwise from 3 o'clock: 12 o'clock is 90, clockwise negative.
        QPainterPath arc;
        arc.arcMoveTo(square, 90);
        arc.arcTo(square, 90, -sweepDegrees);
        painter.strokePath(arc, QPen(QBrush(gradient), lineWidth, Qt::SolidLine, Qt::FlatCap));
    }
};

} // namespace

void CircularPercentIndicator::checkPercent(double percent) {
    // NaN fails both comparisons and is let through; painting treats it as an empty arc.
    if (percent < 0.0 || percent > 1.0)
        throw std::invalid_argument(
            ("Percent value must be a double between 0.0 and 1.0, but it's " + decimalText(percent))
                .toStdString());
}

CircularPercentIndicator::CircularPercentIndicator(double percent, double radius, QWidget* parent)
    // Checked before anything is made, so a refused ring never joins its parent.
    : QWidget((checkPercent(percent), parent)), m_percent(percent), m_radius(radius) {
    // The side is fixed once, from the radius given here.
    const int side = std::max(0, int(std::lround(2 * radius)));
    setFixedSize(side, side);
}

void CircularPercentIndicator::setPercent(double percent) {
    checkPercent(percent);
    if (percent == m_percent || (std::isnan(percent) && std::isnan(m_percent)))
        return;
    m_percent = percent;
    update();
}

double CircularPercentIndicator::sweepDegrees() const {
    if (std::isnan(m_percent))
        return 0;
    return std::clamp(m_percent, 0.0, 1.0) * 360.0;
}

void CircularPercentIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const CirclePainter circle{lineWidth, sweepDegrees(), m_radius - lineWidth / 2};
    circle.paint(painter, QRectF(rect()).center());
}

} // namespace vg
