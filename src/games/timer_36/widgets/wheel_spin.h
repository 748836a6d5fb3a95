#pragma once

#include "games/common/wheel/wheel_widget.h"

#include <QPointer>

namespace vg {

class Timer36Controller;

// The Timer 36 draw on the registered controller, in two elements sharing one spin: the wheel
// (`WheelSpin`), whose image turns clockwise and rests with the winning pocket at the top, and
// the ball (`WheelSpins`), a white disc running counter-clockwise round a still image of the
// same wheel and resting on that pocket. Both loop one turn per 3 s from a start until a stop
// index has come, then turn on to the index's share of a turn and make one last full turn.
// When made, an element sets its start and stop operations as the controller's hooks for its
// kind, replacing those of an element made earlier; a hook outliving its element does nothing.
class Timer36Wheel : public WheelWidget {
    Q_OBJECT
public:
    enum class Kind { Wheel, Ball };

    static constexpr int pockets = 37;
    static constexpr Millis turn{3000};
    static constexpr const char* image = "assets/timer_36/wheel.png";

    // Three turns of 3 s on 37 pockets; a start always starts over from the drawn orientation
    // and forgets a stop already received; a stop only stores its index, at once, and is
    // carried out when the running start turn completes (never while nothing spins).
    static WheelConfig config(Kind kind);

    ~Timer36Wheel() override;

    Kind kind() const { return m_kind; }
    Timer36Controller* controller() const { return m_controller; }

    void startWheel();
    void stopWheel(int index);

    using StartHook = WheelStartHook<Timer36Wheel>;
    using StopHook = WheelStopHook<Timer36Wheel>;
    // The controller's hooks for this element's kind are this element's own.
    bool ownsHooks() const;

protected:
    Timer36Wheel(Kind kind, Timer36Controller* controller, const QString& image, double size,
                 QWidget* parent);

private:
    Kind m_kind;
    QPointer<Timer36Controller> m_controller;
};

// The wheel: `startWheel` / `stopWheel` of the controller.
class WheelSpin final : public Timer36Wheel {
    Q_OBJECT
public:
    WheelSpin(Timer36Controller* controller, const QString& image, double size, QWidget* parent = nullptr);
};

// The ball over a still wheel: `startWheels` / `stopWheels` of the controller.
class WheelSpins final : public Timer36Wheel {
    Q_OBJECT
public:
    WheelSpins(Timer36Controller* controller, const QString& image, double size, QWidget* parent = nullptr);

    static constexpr double ballSide = 10;
    // The ball's square as drawn now, in the widget's pixels: at rest on index 0 its top-left
    // corner is size / 2.06 from the left and size / 7 from the top.
    QRectF ballRect() const;

protected:
    void paintWheel(QPainter& p, double side, double rotation) override;
};

} // namespace vg
