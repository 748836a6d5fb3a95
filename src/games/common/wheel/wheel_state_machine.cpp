/*
 * Runs a wheel's spin as a chain of timed phases and computes the drawn angle from the time
 * elapsed in the current one. Start turns repeat until nhanKetQua has accepted an index; a middle
 * turn then runs to that index's share of a turn, and a finish turn ends on its rest angle.
 * Scheduled steps are not cancelled: each completion step carries the m_epoch it was made under
 * and does nothing once that has moved on. m_spin does the same for delayed stops where the config
 * asks for it.
 */
#include "games/common/wheel/wheel_state_machine.h"

#include "framework/environment.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vg {

namespace {
constexpr double twoPi = 2 * std::numbers::pi;

Millis defaultNow() {
    if (Scheduler* s = env().scheduler)
        return s->now();
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return Millis(clock.elapsed());
}

// Without a scheduler the action is dropped, not run at once, so phases then have no completion
// step.
void runLater(QObject* context, Millis delay, std::function<void()> action) {
    if (Scheduler* s = env().scheduler)
        s->after(delay, context, std::move(action));
}
} // namespace

bool isWheelIndex(int index, int segmentCount) {
    return segmentCount > 0 && index >= 0 && index < segmentCount;
}

// Index 3 rests at 90 degrees on 12 segments and at 67.5 on 16.
double wheelRestAngleDegrees(int index, int segmentCount) {
    return isWheelIndex(index, segmentCount) ? index * 360.0 / segmentCount : 0.0;
}

double wheelRestAngleRadians(int index, int segmentCount) {
    return isWheelIndex(index, segmentCount) ? index * twoPi / segmentCount : 0.0;
}

WheelConfig WheelConfig::rankWheel() {
    WheelConfig c;
    c.restDelay = Millis(1000);
    c.stopWhileRestingDelay = Millis(600);
    c.startRule = StartRule::IgnoreWhileRunning;
    return c;
}

WheelConfig WheelConfig::suitWheel() {
    WheelConfig c;
    c.restDelay = Millis(800);
    c.stopWhileRestingDelay = Millis(800);
    c.startRule = StartRule::Restart;
    return c;
}

namespace {
WheelConfig sixteenWheel() {
    WheelConfig c;
    c.segmentCount = 16;
    c.startRule = WheelConfig::StartRule::Restart;
    c.resetAngleOnStart = true;
    c.idleStopRule = WheelConfig::IdleStopRule::RecordOnly;
    c.dropStaleStops = true;
    return c;
}
} // namespace

WheelConfig WheelConfig::sixteenRankWheel() {
    WheelConfig c = sixteenWheel();
    c.direction = Direction::CounterClockwise;
    c.stopWhileSpinningDelay = Millis(0);
    // kickMiddle does nothing until an index has been accepted, so this delay must not be shorter
    // than stopWhileSpinningDelay: here 900 ms against 0.
    c.middleKickDelay = Millis(900);
    return c;
}

WheelConfig WheelConfig::sixteenSuitWheel() {
    WheelConfig c = sixteenWheel();
    c.direction = Direction::Clockwise;
    c.stopWhileSpinningDelay = Millis(1000);
    return c;
}

WheelStateMachine::WheelStateMachine(WheelConfig config, TimeSource now)
    : m_config(config), m_now(now ? std::move(now) : TimeSource(defaultNow)) {
    // A phase of no length would divide by zero when sampled.
    for (Millis* d : {&m_config.startTurn, &m_config.middleTurn, &m_config.finishTurn})
        *d = std::max(*d, Millis(1));
}

WheelStateMachine::~WheelStateMachine() = default;

Millis WheelStateMachine::now() const {
    return m_now();
}

Millis WheelStateMachine::phaseDuration(int phase) const {
    switch (phase) {
    case Middle:
        return m_config.middleTurn;
    case Finish:
        return m_config.finishTurn;
    default:
        return m_config.startTurn;
    }
}

// A stopped phase keeps its stored value; a running one is measured, so 450 ms into a 900 ms turn
// gives 0.5. The clamp holds the value at 1 when the completion step comes late.
double WheelStateMachine::phaseValue() const {
    if (!m_running)
        return m_value;
    const double elapsed = double((now() - m_phaseStartedAt).count());
    return std::clamp(elapsed / double(phaseDuration(m_phase).count()), 0.0, 1.0);
}

double WheelStateMachine::rotationRadians() const {
    const double v = phaseValue();
    // Counter-clockwise turns run from 1 down to 0: at value 0.25 and base angle 0 the image
    // stands at 270 degrees, a quarter turn back. Values 0 and 1 both draw the base angle,
    // whichever the direction.
    const double turns = m_config.direction == WheelConfig::Direction::CounterClockwise ? 1.0 - v : v;
    const double rest = m_config.restCounterClockwise ? -m_baseAngle : m_baseAngle;
    const double r = std::fmod(rest + turns * twoPi, twoPi);
    if (!std::isfinite(r))
        return 0;
    // fmod keeps the sign of its first operand, so a negative rest angle needs a turn added to
    // land in range.
    return r < 0 ? r + twoPi : r;
}

double WheelStateMachine::rotationDegrees() const {
    const double d = rotationRadians() * 180.0 / std::numbers::pi;
    // Rounding can lift an angle just below a full turn to 360, which is the same picture as 0.
    return d >= 360.0 ? 0.0 : d;
}

void WheelStateMachine::restAtAfterDelay(int index) {
    restAtAfterDelay([index]() -> std::optional<int> { return index; });
}

void WheelStateMachine::restAtAfterDelay(std::function<std::optional<int>()> indexNow) {
    runLater(&m_context, m_config.restDelay, [this, indexNow = std::move(indexNow)] {
        if (m_isDisposed || m_isSpinning)
            return;
        const std::optional<int> read = indexNow ? indexNow() : std::nullopt;
        if (!read || !isWheelIndex(*read, segmentCount()))
            return;
        const int index = *read;
        m_targetIndex = index;
        // No phase is running here and m_value is 0 or 1, a whole turn either way, so changing the
        // base angle alone puts the index in place.
        m_baseAngle = wheelRestAngleRadians(index, segmentCount());
        notify(m_listener.changed);
    });
}

void WheelStateMachine::stopAnimation() {
    // phaseValue must be read before m_running is cleared, or it would return the old stored value
    // instead of the current one.
    m_value = phaseValue();
    m_running = false;
    ++m_epoch;
}

void WheelStateMachine::runPhase(Phase phase) {
    m_phase = phase;
    m_running = true;
    m_value = 0;
    m_phaseStartedAt = now();
    const quint64 epoch = ++m_epoch;
    switch (phase) {
    case StartLoop:
        runLater(&m_context, m_config.startTurn, [this, epoch] { onStartTurnCompleted(epoch); });
        break;
    case Middle:
        scheduleMiddleEnd();
        break;
    case Finish:
        runLater(&m_context, m_config.finishTurn, [this, epoch] { onFinishCompleted(epoch); });
        break;
    }
}

// The middle turn ends when its value reaches the target's share of a turn; the target may
// change while it runs, so each accepted index schedules the check anew.
void WheelStateMachine::scheduleMiddleEnd() {
    const quint64 epoch = ++m_epoch;
    // Index 3 of 12 is a quarter of a 900 ms turn, so the middle ends at 225 ms. If index 9 is
    // accepted 100 ms in, the end moves to 675 ms and 575 ms are left. A share already passed
    // leaves 0, and the middle ends in the next step. The new epoch voids the check scheduled
    // before.
    const double share = double(m_targetIndex) / segmentCount();
    const auto due = Millis(qint64(std::ceil(share * double(m_config.middleTurn.count()))));
    const Millis left = std::max(Millis(0), due - (now() - m_phaseStartedAt));
    runLater(&m_context, left, [this, epoch] { onMiddleReached(epoch); });
}

void WheelStateMachine::startWheel() {
    if (m_isDisposed)
        return;
    if (m_running && m_config.startRule == WheelConfig::StartRule::IgnoreWhileRunning)
        return;
    stopAnimation();
    m_value = 0;
    ++m_spin;
    if (m_config.resetAngleOnStart)
        m_baseAngle = 0;
    // The new spin's state is set before the started notice, so a listener already sees a spinning
    // wheel with no accepted index.
    m_isSpinning = true;
    m_resultReceived = false;
    m_phase = StartLoop;
    notify(m_listener.started);
    if (m_isDisposed) // a listener may take the wheel down
        return;
    runPhase(StartLoop);
    notify(m_listener.changed);
}

void WheelStateMachine::stopWheel(int index) {
    if (!isWheelIndex(index, segmentCount())) {
        qWarning().noquote() << "wheel: refused stop index" << index << "of" << segmentCount() << "segments";
        return;
    }
    if (m_isDisposed) {
        // The index is stored for targetIndex() only; nothing is scheduled.
        m_targetIndex = index;
        return;
    }
    const quint64 spin = m_spin;
    const bool stale = m_config.dropStaleStops;
    // With RecordOnly a wheel at rest takes this path too: the index is stored without any turn,
    // and the next startWheel clears m_resultReceived.
    if (m_isSpinning || m_config.idleStopRule == WheelConfig::IdleStopRule::RecordOnly) {
        auto accept = [this, index, spin, stale] {
            if (!stale || spin == m_spin)
                nhanKetQua(index);
        };
        // With no delay the index is accepted before stopWheel returns, not in a later scheduler
        // step.
        if (m_config.stopWhileSpinningDelay <= Millis(0))
            accept();
        else
            runLater(&m_context, m_config.stopWhileSpinningDelay, accept);
        if (m_config.middleKickDelay)
            runLater(&m_context, *m_config.middleKickDelay, [this, spin] { kickMiddle(spin); });
        return;
    }
    // On the rank wheel the index is accepted at 600 ms, within the first 900 ms start turn. For
    // index 6 the middle then runs from 900 to 1350 ms and the finish until 3150 ms.
    startWheel();
    runLater(&m_context, m_config.stopWhileRestingDelay, [this, index] { nhanKetQua(index); });
}

void WheelStateMachine::nhanKetQua(int index) {
    if (m_isDisposed || !isWheelIndex(index, segmentCount()))
        return;
    m_resultReceived = true;
    m_targetIndex = index;
    // A running middle turn has its end scheduled for the old index and needs a new one. In the
    // start loop the flag is enough, since onStartTurnCompleted reads it.
    if (m_running && m_phase == Middle)
        scheduleMiddleEnd();
    notify(m_listener.changed);
}

// The middle turn run from outside the start loop: it takes over a start turn still running;
// once the middle has begun it changes nothing (the same finish and rest angle follow).
void WheelStateMachine::kickMiddle(quint64 spin) {
    if (m_isDisposed || !m_isSpinning || !m_resultReceived || (m_config.dropStaleStops && spin != m_spin))
        return;
    if (m_phase != StartLoop || !m_running)
        return;
    // Voids the start turn's pending completion, which would otherwise start the middle turn a
    // second time.
    stopAnimation();
    runPhase(Middle);
    notify(m_listener.changed);
}

void WheelStateMachine::onStartTurnCompleted(quint64 epoch) {
    if (epoch != m_epoch || m_isDisposed || !m_isSpinning)
        return;
    m_running = false;
    m_value = 1;
    // An accepted index waits for the turn to end because the image is then back at the base
    // angle, where the middle turn begins, so it does not jump.
    if (m_resultReceived) {
        runPhase(Middle);
        notify(m_listener.changed);
    } else {
        runPhase(StartLoop);
    }
}

void WheelStateMachine::onMiddleReached(quint64 epoch) {
    if (epoch != m_epoch || m_isDisposed || !m_isSpinning)
        return;
    m_running = false;
    m_phase = Finish;
    // Phase value and base angle change together. For a clockwise wheel started from angle 0,
    // index 3 of 12 ends the middle at 90 degrees; the finish begins with base 90 and value 0, the
    // same picture, and comes back to it after a full turn.
    m_baseAngle = wheelRestAngleRadians(m_targetIndex, segmentCount());
    runPhase(Finish);
    notify(m_listener.changed);
}

void WheelStateMachine::onFinishCompleted(quint64 epoch) {
    if (epoch != m_epoch || m_isDisposed)
        return;
    m_running = false;
    m_value = 1;
    // isSpinning() still reads true during this notice and is cleared once it returns. A listener
    // that wants to start the next spin has to do so from the changed notice that follows.
    notify(m_listener.finished);
    if (m_isDisposed)
        return;
    m_isSpinning = false;
    notify(m_listener.changed);
}

void WheelStateMachine::dispose() {
    if (m_isDisposed)
        return;
    m_isDisposed = true;
    // Freezes the image where it is and voids the pending phase completion, so a spin cut short
    // here gives no finished notice.
    stopAnimation();
}

} // namespace vg
