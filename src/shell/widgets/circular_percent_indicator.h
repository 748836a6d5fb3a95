#pragma once

#include <QWidget>

namespace vg {

// The gradient countdown ring: a grey track and, over it, an arc from 12 o'clock clockwise over
// percent x 360 degrees, coloured left to right from red to green. What sits inside the ring is
// the caller's.
class CircularPercentIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr double lineWidth = 50;

    // Throws std::invalid_argument when percent is below 0.0 or above 1.0.
    CircularPercentIndicator(double percent, double radius, QWidget* parent = nullptr);

    double percent() const { return m_percent; }
    double radius() const { return m_radius; }
    // Same check as the constructor; repaints when the value changes.
    void setPercent(double percent);

    // The sweep actually drawn, in degrees: a value that is not a number draws no arc.
    double sweepDegrees() const;

    static void checkPercent(double percent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_percent;
    double m_radius;
};

} // namespace vg
