#pragma once

#include "games/common/wheel/wheel_widget.h"

#include <QPointer>

namespace vg {

class Lucky12Controller;

// One of the Lucky 12 board's two wheels. The controller never touches a wheel: after its first
// frame the wheel sets its start and stop operations as the controller's hooks, and when it is
// taken down it puts do-nothing hooks back in place of its own (hooks another wheel or the
// controller has set meanwhile are left alone). A hook that outlives its wheel does nothing.
class Lucky12Wheel : public WheelWidget {
    Q_OBJECT
public:
    enum class Role { Rank, Suit };

    ~Lucky12Wheel() override;

    Role role() const { return m_role; }
    Lucky12Controller* controller() const { return m_controller; }
    // The page rebuilt the wheel for another controller: the hooks move to it after that frame.
    void setController(Lucky12Controller* controller);

    void startWheel();
    void stopWheel(int index);
    void nhanKetQua(int index);

    // The operations set on the controller; they reach the wheel only while it exists.
    struct StartHook {
        QPointer<Lucky12Wheel> wheel;
        void operator()() const;
    };
    struct StopHook {
        QPointer<Lucky12Wheel> wheel;
        void operator()(int index) const;
    };
    // The controller's hooks for this wheel's role are this wheel's own.
    bool ownsHooksOf(const Lucky12Controller* controller) const;

    static constexpr const char* spinMusic = "assets/sound/musicOne.mp3";

protected:
    Lucky12Wheel(Role role, Lucky12Controller* controller, double size, int index, QWidget* parent);

    void onSpinStarted() override;
    void onSpinFinished() override;
    void onDisposed() override;

private:
    void scheduleAssign();
    void _assignWheelCallbacks();
    void releaseHooks(Lucky12Controller* controller);

    Role m_role;
    QPointer<Lucky12Controller> m_controller;
};

// The first wheel: the card rank, resting on the controller's card index.
class Lucky12WheelFirst final : public Lucky12Wheel {
    Q_OBJECT
public:
    Lucky12WheelFirst(Lucky12Controller* controller, double size, int index, QWidget* parent = nullptr);

    static constexpr const char* image = "assets/lucky_12/12_first_wheel.png";
};

// The second wheel: the suit, resting on the controller's colour index. A start while it spins
// starts the spin over; it stays silent while the first result load is showing its loading screen.
class Lucky12SecondWheel final : public Lucky12Wheel {
    Q_OBJECT
public:
    Lucky12SecondWheel(Lucky12Controller* controller, double size, int index, QWidget* parent = nullptr);

    static constexpr const char* image = "assets/lucky_12/second_wheel.png";
};

} // namespace vg
