#pragma once

#include "framework/frame_clock.h"
#include "games/timer_36/widgets/timer36_view_layout.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTransform>
#include <QVector>
#include <QWidget>

#include <optional>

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
// by angle, each ring as many steps as it has pixels round) and every pixel of the tilted disc
// knows, once per size, which ring and angle it shows: a turn is then an offset along the
// angle, one look-up per pixel. Those tables take
// longer to make than a frame may hold the UI, so they are made off the UI thread (prepare());
// until they are in, the widget shows nothing. The idle turn moves the picture in steps of
// `idleStepDegrees`; while the ball runs, every frame is drawn.
//
// Given what lies beneath it on the page (setBackdrop()), it paints its whole rectangle itself,
// so that nothing under it repaints as it turns.
class Timer36BigWheel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* pointerImage = "assets/timer_36/thudi.png";
    static constexpr double idleStepDegrees = 1.5;

    // The polar form of the disc and, for every pixel of the tilted disc, where in it that pixel
    // looks; made for one layout, widget size and pixel ratio, on any thread.
    struct Tables {
        struct Texel {
            quint16 ring;
            quint16 angle; // in steps of its ring
        };
        struct Edge { // a pixel that blends with what lies beneath
            quint32 pixel;
            Texel texel;
            quint8 coverage; // of the disc, 255 inside
        };
        struct Key {
            double w = 0, h = 0;
            qreal dpr = 0;
            QSize size;
            bool operator==(const Key&) const = default;
            // The frame's size in device pixels.
            QSize device() const;
        };
        Key key;
        QSize device;
        // Each ring once, from the top clockwise.
        QVector<quint32> polar;
        QVector<quint32> ringStart;
        QVector<quint16> ringSteps;
        // The opaque pixels inside the rim, ring by ring and round each ring: a turn reads the
        // polar picture straight through, in two runs where the turn wraps round the ring.
        // Ring r's are from ringFirst[r] to ringFirst[r + 1].
        QVector<quint32> ringFirst;
        QVector<quint32> pixels;
        QVector<quint16> angles;
        QVector<Edge> edges;
        QImage pointer; // the tilted pointer over its box
        QRect pointerBox;
        QRegion turning; // what a turn repaints when the widget is transparent round the disc
        int outerSteps = 0;

        static Tables make(const Key& key, const timer36::Timer36ViewLayout& layout,
                           const QTransform& toWidget);
    };

    explicit Timer36BigWheel(Timer36Controller* controller, QWidget* parent = nullptr);
    ~Timer36BigWheel() override;

    WheelSpins* ball() const { return m_ball; }

    // Places itself for `layout`; `origin` is its parent's top-left corner in page coordinates.
    void relayout(const timer36::Timer36ViewLayout& layout, QPointF origin);
    // Page coordinates (before the tilt) to this widget's, through the tilt.
    QTransform tiltToWidget() const { return m_toWidget; }

    // Starts making the tables for the current layout, unless they are made or being made;
    // prepared() follows once they are in.
    void prepare();
    bool isPrepared() const;
    // What the page shows beneath this widget: an opaque picture (RGB32) of its rectangle of
    // backdropSize(), or none (the widget is then transparent round the disc). The frame is made
    // on it and only what lies under the rim is kept besides; a relayout or new tables let go
    // of it.
    void setBackdrop(const QImage& backdrop);
    QSize backdropSize() const { return tablesKey().device(); }
    bool paintsItsWholeRect() const;

    // The idle turn now and as last drawn, radians clockwise.
    double idleAngle() const;
    double drawnAngle() const;
    // Frames drawn since made.
    int framesDrawn() const { return m_framesDrawn; }

    // The ball stops and the idle turn ends; the page has been taken down.
    void dispose();

signals:
    void prepared();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    Tables::Key tablesKey() const;
    void install(Tables tables);
    void makeFrame(const QImage& backdrop = {});
    void compose(double turn);
    double quantized(double radians) const;
    void onFrame();
    void follow();
    QRegion turningArea() const;

    QPointer<Timer36Controller> m_controller;
    WheelSpins* m_ball = nullptr;
    timer36::Timer36ViewLayout m_layout{0, 0};
    QTransform m_toWidget;
    Millis m_started{0};
    bool m_disposed = false;

    std::optional<Tables> m_tables;
    std::optional<Tables::Key> m_asked; // being made
    QImage m_frame;
    QVector<quint32> m_underEdges;    // the backdrop under each edge pixel, when the frame is on one
    std::optional<double> m_composed; // the turn the frame shows
    std::optional<double> m_shown;    // the turn last drawn on screen
    int m_framesDrawn = 0;
    double m_ballDrawn = -1; // the ball's turn as last drawn, degrees

    FrameClock::Subscription m_frames;
};

} // namespace vg
