/*
 * Sets up the two Timer 36 draw elements on one base widget and links them to the controller. The
 * constructor passes the base a fixed configuration, then registers a start and a stop hook in the
 * pair of slots the kind selects; both operations go on to the base's state machine. The ball
 * element draws the wheel at angle 0 and gives the machine's angle to the ball alone.
 */
#include "games/timer_36/widgets/wheel_spin.h"

#include "games/timer_36/controller/timer36_controller.h"

#include <QTransform>

namespace vg {

namespace {

// Stand-in labels in wheel order, for when the image is not bundled.
QStringList pocketLabels(const Timer36Controller* controller) {
    QStringList labels;
    if (controller)
        for (int number : controller->wheelOrder())
            labels.append(QString::number(number));
    return labels;
}

} // namespace

WheelConfig Timer36Wheel::config(Kind kind) {
    WheelConfig c;
    c.segmentCount = pockets;
    c.startTurn = turn;
    c.middleTurn = turn;
    c.finishTurn = turn;
    c.startRule = WheelConfig::StartRule::Restart;
    c.resetAngleOnStart = true;
    c.idleStopRule = WheelConfig::IdleStopRule::RecordOnly;
    c.stopWhileSpinningDelay = Millis(0);
    c.direction =
        kind == Kind::Ball ? WheelConfig::Direction::CounterClockwise : WheelConfig::Direction::Clockwise;
    c.restCounterClockwise = kind == Kind::Ball;
    return c;
}

Timer36Wheel::Timer36Wheel(Kind kind, Timer36Controller* controller, const QString& image, double size,
                           QWidget* parent)
    : WheelWidget(config(kind), Look{image, pocketLabels(controller)}, size, parent), m_kind(kind),
      m_controller(controller) {
    if (!m_controller)
        return;
    // Each kind has its own pair of slots, so a wheel and a ball can be registered on one
    // controller together.
    if (m_kind == Kind::Wheel) {
        m_controller->setStartWheel(StartHook{this});
        m_controller->setStopWheel(StopHook{this});
    } else {
        m_controller->setStartWheels(StartHook{this});
        m_controller->setStopWheels(StopHook{this});
    }
}

Timer36Wheel::~Timer36Wheel() {
    // Called here because `m_kind` and `m_controller` are already destroyed when the base
    // destructor runs.
    dispose();
}

void Timer36Wheel::startWheel() {
    machine().startWheel();
}

void Timer36Wheel::stopWheel(int index) {
    machine().stopWheel(index);
}

bool Timer36Wheel::ownsHooks() const {
    if (!m_controller)
        return false;
    if (m_kind == Kind::Wheel)
        return hooksBelongTo(m_controller->startWheel(), m_controller->stopWheel(), this);
    return hooksBelongTo(m_controller->startWheels(), m_controller->stopWheels(), this);
}

WheelSpin::WheelSpin(Timer36Controller* controller, const QString& image, double size, QWidget* parent)
    : Timer36Wheel(Kind::Wheel, controller, image, size, parent) {}

WheelSpins::WheelSpins(Timer36Controller* controller, const QString& image, double size, QWidget* parent)
    : Timer36Wheel(Kind::Ball, controller, image, size, parent) {}

QRectF WheelSpins::ballRect() const {
    const double side = wheelSize();
    // With a side of 412 the corner at rest is (200, 58.9) and the centre (205, 63.9); half a turn
    // takes that centre to (207, 348.1).
    const QRectF atRest(side / 2.06, side / 7, ballSide, ballSide);
    // The ball's layer turns about the wheel's centre.
    QTransform turn;
    // QTransform applies the last call first: the wheel's centre moves to the origin, the turn
    // happens there, then it moves back.
    turn.translate(side / 2, side / 2);
    turn.rotate(machine().rotationDegrees());
    turn.translate(-side / 2, -side / 2);
    // Only the centre is turned, so the square stays upright and keeps its size.
    return QRectF(turn.map(atRest.center()) - QPointF(ballSide / 2, ballSide / 2), atRest.size());
}

void WheelSpins::paintWheel(QPainter& p, double side, double) {
    p.save();
    WheelWidget::paintWheel(p, side, 0); // the wheel stands still
    p.restore();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(ballRect());
}

} // namespace vg
