#pragma once

#include "framework/frame_clock.h"
#include "games/timer_36/widgets/timer36_view_layout.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <QVector>
#include <QWidget>

namespace vg {

class Timer36Controller;
class WheelSpins;

// The result panel's big wheel: a red disc holding the ball wheel (`WheelSpins`), the whole
// disc turning slowly for ever (85 turns in 1500 s), and the pointer below it, all tilted in
// perspective. The ball wheel is the controller's ball element; this widget draws it, through
// the tilt, where its own square would be.
//
// A perspective copy of a picture of this size costs several milliseconds, far too much to run
// for ever. The disc is only ever turned about its centre, so it is kept in polar form (rings
// by angle) and every pixel of the tilted disc knows, once per size, which ring and angle it
// shows: a turn is then an offset along the angle, one look-up per pixel. The idle turn moves
// the picture in steps of `idleStepDegrees`; while the ball runs, every frame is drawn.
class Timer36BigWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* pointerImage = "assets/timer_36/thudi.png";
    static constexpr double idleStepDegrees = 1.5;

    explicit Timer36BigWheel(Timer36Controller* controller, QWidget* parent = nullptr);
    ~Timer36BigWheel() override;

    WheelSpins* ball() const { return m_ball; }

    // Places itself for `layout`; `origin` is its parent's top-left corner in page coordinates.
    void relayout(const timer36::Timer36ViewLayout& layout, QPointF origin);
    // Page coordinates (before the tilt) to this widget's, through the tilt.
    QTransform tiltToWidget() const { return m_toWidget; }

    // The idle turn now and as last drawn, radians clockwise.
    double idleAngle() const;
    double drawnAngle() const;
    // Frames drawn since made.
    int framesDrawn() const { return m_framesDrawn; }

    // The ball stops and the idle turn ends; the page has been taken down.
    void dispose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    struct Texel {
        quint32 pixel;   // in the frame
        quint32 ring;    // the ring's first entry in the polar picture
        quint16 angle;   // the pixel's angle, in steps of the polar picture
        quint8 coverage; // 255 inside the disc, less on its rim
    };

    void buildTables();
    void compose(int offset);
    int offsetFor(double radians) const;
    void onFrame();
    void follow();

    QPointer<Timer36Controller> m_controller;
    WheelSpins* m_ball = nullptr;
    timer36::Timer36ViewLayout m_layout{0, 0};
    QPointF m_origin;
    QTransform m_toWidget;
    Millis m_started{0};
    bool m_disposed = false;

    // Polar form of the disc: `m_rings` rings of `m_steps` angles, clockwise from 12 o'clock.
    QVector<quint32> m_polar;
    int m_rings = 0;
    int m_steps = 0;
    QVector<Texel> m_texels;
    QImage m_frame;
    QImage m_pointer; // the tilted pointer over its box in the frame
    QRect m_pointerBox;
    QRegion m_turning;   // what a turn repaints
    int m_composed = -1; // the offset the frame shows
    int m_shown = -1;    // the offset of the last frame drawn on screen
    int m_framesDrawn = 0;
    double m_ballDrawn = -1; // the ball's turn as last drawn, degrees
    bool m_tablesValid = false;
    bool m_wakeScheduled = false;

    FrameClock::Subscription m_frames;
};

} // namespace vg
