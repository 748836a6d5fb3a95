#pragma once

#include "framework/frame_clock.h"
#include "games/common/wheel/wheel_widget.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>

namespace vg {

class SpinController;

// The Spin to Win wheel on the registered controller: its ten numbers turn clockwise, one turn
// per 1100 ms from a start until a stop index has come, then on to the index's share of a turn
// (1100 ms a full turn) and one last turn of 2200 ms resting on the index. A start always starts
// over from the drawn orientation and forgets a stop index received before it; a stop only
// stores the index, which the running start turn carries out when it completes. Made, it sets
// its start and stop as the controller's wheel hooks (replacing an earlier page's wheel); 500 ms
// later it rests on the "win_index" of the first result the registered result list holds then.
// Taken down, it puts do-nothing hooks back in place of its own.
class SpinWheel : public WheelWidget {
    Q_OBJECT
public:
    static constexpr int segments = 10;
    static constexpr Millis startTurn{1100};
    static constexpr Millis middleTurn{1100};
    static constexpr Millis finishTurn{2200};
    static constexpr Millis restDelay{500};
    static constexpr const char* image = "assets/spin/s_second_wheel.png";

    static WheelConfig config();

    SpinWheel(SpinController* controller, double size, QWidget* parent = nullptr);
    ~SpinWheel() override;

    SpinController* controller() const { return m_controller; }

    void startWheel();
    void stopWheel(int index);

    using StartHook = WheelStartHook<SpinWheel>;
    using StopHook = WheelStopHook<SpinWheel>;
    // The controller's wheel hooks are this wheel's own.
    bool ownsHooks() const;

protected:
    void onDisposed() override;

private:
    std::optional<int> lastResultIndex() const;

    QPointer<SpinController> m_controller;
};

// One of the bulbs round the wheel: a circle in the colour it shows, with a black rim and a glow
// of its colour. While it is shown it steps green, red, yellow, green every 300 ms, each change
// blending over 300 ms on the page's frame clock; hidden, it stops and starts again from green
// when shown. It paints only its own square, glow included.
class SpinWheelBulb : public QWidget {
    Q_OBJECT
public:
    static constexpr Millis step{300};
    static constexpr double glowMargin = 12; // pixels round the box that the glow reaches
    static const QColor green, red, yellow;

    // `box`: the bulb's box (0.04 of the screen width by 0.04 of its height).
    explicit SpinWheelBulb(QSizeF box, QWidget* parent = nullptr);

    // The colour stepped to last, and the one drawn now (between the previous and it while the
    // change blends).
    QColor color() const { return m_color; }
    QColor shownColor() const;
    // The blink is running.
    bool blinking() const { return m_blinking; }
    QSizeF box() const { return m_box; }
    void setBox(QSizeF box);
    // Places the bulb's box with its top-left corner at `topLeft` (in the parent's pixels).
    void placeBox(QPointF topLeft);

    static QColor next(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void _startColorChange();
    void stopBlink();
    void scheduleStep(quint64 generation);
    void blend();

    QSizeF m_box;
    QColor m_color;
    QColor m_from;
    Millis m_changedAt{0};
    bool m_blending = false;
    bool m_blinking = false;
    // Bumped whenever the blink stops, so a step scheduled before does nothing.
    quint64 m_generation = 0;
    FrameClock::Subscription m_frames;
};

// Where the page puts the 19 bulbs: the (left, top) of each box from the wheel assembly's
// top-left corner, as fractions of the screen width.
inline constexpr std::array<std::array<double, 2>, 19> spinBulbOffsets{{
    {0.12, 0.018},    {0.23, 0.018}, {0.28, 0.043}, {0.32, 0.08},  {0.342, 0.13},
    {0.35, 0.187},    {0.341, 0.24}, {0.32, 0.29},  {0.277, 0.33}, {0.12, 0.351},
    {0.172, 0.36},    {0.23, 0.352}, {0.069, 0.33}, {0.03, 0.286}, {0.006, 0.243},
    {-0.0011, 0.181}, {0.004, 0.13}, {0.03, 0.077}, {0.07, 0.041},
}};

} // namespace vg
