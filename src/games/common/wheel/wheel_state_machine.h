#pragma once

#include "framework/scheduler.h"

#include <QObject>

#include <functional>
#include <optional>

namespace vg {

// The rest rotation of a wheel showing segment `index`: index × 360 / segmentCount degrees,
// clockwise, with the pointer at 12 o'clock. So the image's segment that ends under the pointer
// for index i is the one drawn at i × 360 / segmentCount degrees counter-clockwise from the top.
// An index outside 0..segmentCount-1 (or a wheel without segments) has no rest angle: 0.
double wheelRestAngleDegrees(int index, int segmentCount);
double wheelRestAngleRadians(int index, int segmentCount);
bool isWheelIndex(int index, int segmentCount);

// One wheel's timings and rules; each game builds its own.
struct WheelConfig {
    // What a start does while a spin runs: ignored, or the spin starts over (forgetting an
    // index already accepted).
    enum class StartRule { IgnoreWhileRunning, Restart };
    // Which way the image turns while a phase runs; at rest both show the rest angle.
    enum class Direction { Clockwise, CounterClockwise };
    // What a stop does while no spin runs: start the wheel and accept the index after
    // stopWhileRestingDelay, or only record the index (after stopWhileSpinningDelay) and move
    // nothing; the next start forgets it.
    enum class IdleStopRule { StartThenAccept, RecordOnly };

    int segmentCount = 12;
    Millis startTurn{900};  // one turn of the start loop
    Millis middleTurn{900}; // the turn that ends at the target's share
    Millis finishTurn{1800};
    Millis restDelay{1000};             // creation to the jump to the resting index
    Millis stopWhileSpinningDelay{300}; // a stop while spinning is accepted this much later
    Millis stopWhileRestingDelay{600};  // a stop at rest starts the wheel, then accepts
    StartRule startRule = StartRule::IgnoreWhileRunning;
    Direction direction = Direction::Clockwise;
    // A start turns the wheel back to the image's drawn orientation first.
    bool resetAngleOnStart = false;
    // The rest angle is taken counter-clockwise: a ball running round a still wheel rests on
    // index i that many segments counter-clockwise from the top, over the segment that a wheel
    // turned clockwise to index i brings to the top.
    bool restCounterClockwise = false;
    IdleStopRule idleStopRule = IdleStopRule::StartThenAccept;
    // When set: this long after a stop the middle turn is run (unless it has already run), so
    // the wheel does not wait out the rest of the start loop.
    std::optional<Millis> middleKickDelay;
    // A stop's delayed steps belong to the spin it was asked in: a start meanwhile drops them.
    bool dropStaleStops = false;

    // The two wheels of the twelve-card games: rank (first) and suit (second).
    static WheelConfig rankWheel();
    static WheelConfig suitWheel();
    // The two wheels of the sixteen-card game: rank (first, counter-clockwise, its index taken
    // at once and its middle run 0.9 s later) and suit (clockwise, its index taken 1 s later).
    // Both start over from the drawn orientation on every start and only record a stop that
    // comes while they rest.
    static WheelConfig sixteenRankWheel();
    static WheelConfig sixteenSuitWheel();
};

// A wheel's spin as a plain state machine: a start loop of full turns until a stop index has
// been accepted, a middle turn up to that index's share of a turn, then one full finish turn
// that rests on the index. Every step and delay goes through env().scheduler, and the turn
// drawn at any moment is computed from the time elapsed in the running phase (virtual time
// under the test scheduler), so a painter can sample it at any frame rate.
class WheelStateMachine {
public:
    enum Phase { StartLoop = 0, Middle = 1, Finish = 2 };

    // What the wheel's owner reacts to; each may be empty.
    struct Listener {
        std::function<void()> changed;  // redraw
        std::function<void()> started;  // a spin started (spin music)
        std::function<void()> finished; // the finish turn completed (stop the music)
    };

    // Milliseconds on a monotonic clock; by default the test scheduler's virtual time when it
    // is installed, else a steady clock.
    using TimeSource = std::function<Millis()>;

    explicit WheelStateMachine(WheelConfig config = {}, TimeSource now = {});
    ~WheelStateMachine();
    WheelStateMachine(const WheelStateMachine&) = delete;
    WheelStateMachine& operator=(const WheelStateMachine&) = delete;

    void setListener(Listener listener) { m_listener = std::move(listener); }
    const WheelConfig& config() const { return m_config; }

    // At creation: after the rest delay the wheel shows `index` without turning. Skipped when a
    // spin has begun meanwhile (its own stop decides where it rests) or the index is no segment.
    void restAtAfterDelay(int index);
    // The same with the index read when the delay has passed (none: the wheel stays as it is).
    void restAtAfterDelay(std::function<std::optional<int>()> index);
    void startWheel();
    // Asks the wheel to stop at `index`; an index outside the segments is refused.
    void stopWheel(int index);
    // Accepts the stop index now.
    void nhanKetQua(int index);
    // The wheel has been taken down: nothing moves any more, pending steps do nothing, and a
    // stop only stores its index.
    void dispose();

    bool isSpinning() const { return m_isSpinning; }
    bool resultReceived() const { return m_resultReceived; }
    int phase() const { return m_phase; }
    int targetIndex() const { return m_targetIndex; }
    double baseAngle() const { return m_baseAngle; } // radians, clockwise unless restCounterClockwise
    int segmentCount() const { return m_config.segmentCount; }
    bool isDisposed() const { return m_isDisposed; }

    // A phase animation is running (the drawing changes with time).
    bool isAnimating() const { return m_running; }
    // The current phase's animation value now, 0 to 1.
    double phaseValue() const;
    // The drawn rotation now, clockwise, normalised to [0, 2π) / [0, 360).
    double rotationRadians() const;
    double rotationDegrees() const;

private:
    void runPhase(Phase phase);
    void stopAnimation();
    void scheduleMiddleEnd();
    void kickMiddle(quint64 spin);
    void onStartTurnCompleted(quint64 epoch);
    void onMiddleReached(quint64 epoch);
    void onFinishCompleted(quint64 epoch);
    Millis phaseDuration(int phase) const;
    Millis now() const;
    void notify(const std::function<void()>& f) const {
        if (f)
            f();
    }

    WheelConfig m_config;
    TimeSource m_now;
    Listener m_listener;
    // Context of every scheduled step: they go with the machine.
    QObject m_context;

    bool m_isSpinning = false;
    bool m_resultReceived = false;
    int m_phase = StartLoop;
    int m_targetIndex = 0;
    double m_baseAngle = 0;
    bool m_isDisposed = false;

    // The current phase's animation: running since m_phaseStartedAt, or stopped at m_value.
    bool m_running = false;
    Millis m_phaseStartedAt{0};
    double m_value = 0;
    // Bumped whenever the running animation changes, so its stale completion steps do nothing.
    quint64 m_epoch = 0;
    // Bumped by every start: the spin a delayed stop step was asked in.
    quint64 m_spin = 0;
};

} // namespace vg
