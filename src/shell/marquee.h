#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QTimer>
#include <QWidget>

namespace vg {

// A one-line text scrolling leftwards without end: each pass speeds up over its first second,
// runs at the set speed, slows down over its last 300 ms, then rests for a second.
class Marquee : public QWidget {
    Q_OBJECT
public:
    Marquee(QString text, QFont font, QColor color, QWidget* parent = nullptr);

    static constexpr double velocity = 70;       // pixels per second
    static constexpr double blankSpace = 80;     // between two copies
    static constexpr double accelerationS = 1.0; // speeding up at the start of a pass
    static constexpr double decelerationS = 0.3; // slowing down at its end
    static constexpr double pauseS = 1.0;        // rest after each pass
    static constexpr double startPadding = 10;   // where the text rests

    // Offset of the text (pixels moved left within the current pass) at `seconds` from start.
    double offsetAt(double seconds) const;
    double passDistance() const;
    double passDuration() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    QElapsedTimer m_clock;
    QTimer m_frame;
};

} // namespace vg
