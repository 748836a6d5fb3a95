#pragma once

#include <QColor>
#include <QWidget>

namespace vg::timer36 {

// Timer 36's countdown ring (not the shell's gradient one): in a square of 2 x radius, an arc of
// the progress colour from 12 o'clock counter-clockwise over percent x 360 degrees, radius -
// lineWidth / 2 from the centre, lineWidth wide with flat ends. With the line as wide as the
// radius the arc fills a sector of the disc. A percent outside 0 to 1 is kept within it.
class CircularPercentIndicator : public QWidget {
    Q_OBJECT
public:
    CircularPercentIndicator(QColor progressColor, double radius, double percent, double lineWidth,
                             QWidget* parent = nullptr);

    QColor progressColor() const { return m_color; }
    double radius() const { return m_radius; }
    double lineWidth() const { return m_lineWidth; }
    double percent() const { return m_percent; }
    // The arc's sweep in degrees, counter-clockwise from 12 o'clock.
    double sweepDegrees() const { return m_percent * 360; }

    // Each repaints only on a change.
    void setProgressColor(QColor color);
    void setPercent(double percent);
    void setRadius(double radius, double lineWidth);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color;
    double m_radius;
    double m_percent;
    double m_lineWidth;
};

} // namespace vg::timer36
