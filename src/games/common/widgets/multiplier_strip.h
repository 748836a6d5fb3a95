#pragma once

#include "framework/frame_clock.h"
#include "framework/picture_store.h"

#include <QWidget>

namespace vg {

// A window onto a row of multiplier badges that slides left 4000 px every 8 s, then jumps back:
// the strip turned on the wheels' hub while the draw runs. It slides on the page's frame clock
// while it shows, each frame repainting only the strip.
class MultiplierStrip : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        double windowWidth; // fractions of the screen width
        double windowHeight;
        double badgeWidth;
        double badgeHeight;
        double margin; // on each side of every badge
    };

    MultiplierStrip(QStringList images, Geometry geometry, QWidget* parent = nullptr);

    static constexpr int repeats = 10;
    static constexpr double travel = 4000; // pixels per cycle
    static constexpr int cycleMs = 8000;

    const QStringList& images() const { return m_images; }
    // Left edge of the row relative to the window for animation progress p in [0, 1).
    static double rowOffset(double progress) { return -travel * progress; }
    double progress() const;
    // Every badge at the size the strip shows it, for a page to prepare before the strip shows.
    QList<PictureRequest> pictureRequests() const;
    bool isSliding() const { return m_slide.isActive(); }
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QStringList m_images;
    Geometry m_geometry;
    // Sliding since m_startedAt (the clock's time), or stopped at m_progress.
    FrameClock::Subscription m_slide;
    Millis m_startedAt{0};
    double m_progress = 0;
};

} // namespace vg
