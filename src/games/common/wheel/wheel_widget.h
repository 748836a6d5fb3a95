#pragma once

#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "games/common/wheel/wheel_state_machine.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace vg {

// A wheel on screen: the wheel's image, cover-fitted into a square of `wheelSize` pixels and
// rotated about its centre by the machine's current turn. The machine decides the phases and
// their timing; the widget only samples it, on each frame of the page's clock while a phase
// runs. The image is decoded once at the square's size, so a frame is one rotated copy.
// Without its image (an asset not bundled) the wheel draws plain coloured segments labelled
// with `segmentLabels`, laid out as the images are: segment i at the top when resting on i.
class WheelWidget : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString image;             // asset path, e.g. "assets/lucky_12/second_wheel.png"
        QStringList segmentLabels; // the stand-in drawing's labels, repeated round the wheel
    };

    WheelWidget(WheelConfig config, Look look, double size, QWidget* parent = nullptr);
    ~WheelWidget() override;

    WheelStateMachine& machine() { return m_machine; }
    const WheelStateMachine& machine() const { return m_machine; }

    double wheelSize() const { return m_size; }
    void setWheelSize(double size);
    const Look& look() const { return m_look; }
    bool hasImage() const;

    // The rotation (degrees, clockwise) used by the latest paint.
    double paintedRotation() const { return m_paintedRotation; }
    // The widget is repainting itself frame by frame.
    bool framesRunning() const { return m_frames.isActive(); }
    // Clear device pixels round the wheel's square: turned with a smooth transform, its edges
    // then blend as antialiasing would, for a fraction of an antialiased draw's cost.
    static constexpr int pictureMargin = 1;
    // The picture a wheel of `side` device pixels shows, for a page to prepare; this wheel's at
    // its size.
    static PictureRequest pictureRequest(const QString& image, int side);
    PictureRequest pictureRequest() const;
    // The image as drawn: the wheel's square at device size inside its margin (null without an
    // image).
    QPixmap shownImage();

    // Taken down: the wheel stops moving and redrawing. Also done by the destructor.
    void dispose();
    bool isDisposed() const { return m_machine.isDisposed(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // What this wheel does besides turning, for the game's wheels to add their sound.
    virtual void onSpinStarted() {}
    virtual void onSpinFinished() {}
    virtual void onDisposed() {}
    // Draws the wheel in its square of `side` pixels at `rotation` degrees clockwise (the
    // painter at the widget's origin): by default the image (or its stand-in) turned about the
    // centre. A wheel drawn another way (a ball round a still image) draws its own.
    virtual void paintWheel(QPainter& p, double side, double rotation);

private:
    void onMachineChanged();
    void paintStandIn(QPainter& p, double side) const;
    void followMachine();

    WheelStateMachine m_machine;
    Look m_look;
    double m_size;
    // The cover-fitted square at the device size it was made for, inside its margin.
    QPixmap m_image;
    qreal m_imageRatio = 0;
    FrameClock::Subscription m_frames;
    double m_paintedRotation = 0;
};

// The start and stop operations a wheel hands to its controller: they reach the wheel only
// while it exists, so a hook left behind by a wheel taken down does nothing.
template <class Wheel> struct WheelStartHook {
    QPointer<Wheel> wheel;
    void operator()() const {
        if (wheel)
            wheel->startWheel();
    }
};
template <class Wheel> struct WheelStopHook {
    QPointer<Wheel> wheel;
    void operator()(int index) const {
        if (wheel)
            wheel->stopWheel(index);
    }
};

// Whether the pair of hooks a controller holds are `wheel`'s own.
template <class Wheel, class Start, class Stop>
bool hooksBelongTo(const Start& start, const Stop& stop, const Wheel* wheel) {
    const auto* s = start.template target<WheelStartHook<Wheel>>();
    const auto* t = stop.template target<WheelStopHook<Wheel>>();
    return wheel && s && t && s->wheel == wheel && t->wheel == wheel;
}

} // namespace vg
