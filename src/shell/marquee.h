#pragma once

#include "framework/frame_clock.h"
#include "framework/repaint.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

namespace vg {

// A one-line text scrolling leftwards without end: each pass speeds up over its first second,
// runs at the set speed, slows down over its last 300 ms, then rests for a second. It takes the
// page's frames only during a pass, and of those only the ones that move the text by a whole
// device pixel (it is drawn on whole pixels): while it creeps at the ends of a pass the clock
// wakes it at the next pixel's time, and the rest costs nothing (one delayed start of the next
// pass).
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
    // The same on whole device pixels, as it is drawn.
    double shownOffsetAt(double seconds) const;
    double passDistance() const;
    double passDuration() const;
    // Seconds since the marquee began, on the scheduler's clock.
    double elapsedSeconds() const;
    // It is taking frames (a pass is running on screen).
    bool isMoving() const { return m_frames.isActive(); }
    // What a frame repaints: the rows the line of text covers.
    QRect textBand() const;

    // What lies beneath the strip, painted by `beneath` in the strip's coordinates under the
    // text: a frame then repaints the strip alone, not the page under it as well. Nothing else
    // may lie between the strip and the page.
    void setBackdrop(std::function<void(QPainter&)> beneath);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    // Frames for a pass under way, else the next pass's start; nothing while hidden.
    void follow();
    void stop();
    bool resting(double seconds) const;
    // The clock's time at which the drawn offset next differs from `shown`, or the pass ends.
    Millis nextMoveAfter(Millis now, double shown) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    // The line's copies across the strip and beyond it by a pass, drawn once for its size: a
    // frame only places them.
    QList<QImage> m_layers;
    QSize m_layersFor;
    void drawLayers();
    // How far in from the layers' left edge their first copy starts: room for glyphs reaching
    // left of it.
    int layerMargin() const;
    double m_passDistance = 0;
    int m_lineHeight = 0; // the glyphs' rows
    Backdrop m_beneath;
    Millis m_origin{0};
    FrameClock::Subscription m_frames;
    double m_shownOffset = 0; // as the latest frame placed it
    // Bumped on every stop, so a start scheduled before does nothing.
    quint64 m_generation = 0;
};

} // namespace vg
