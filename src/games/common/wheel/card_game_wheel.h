#pragma once

#include "games/common/wheel/wheel_widget.h"

#include <QPointer>

namespace vg {

class CardBoardController;

// One of a twelve-card game's two wheels (rank or suit) on its CardBoardController. The
// controller never touches a wheel: after its first frame the wheel sets its start and stop
// operations as the controller's hooks for its role, and when it is taken down it puts
// do-nothing hooks back in place of its own (hooks another wheel or the controller has set
// meanwhile are left alone). A hook that outlives its wheel does nothing. Both wheels play the
// spin music when a spin starts and stop the shared audio when it finishes or the wheel goes;
// the suit wheel stays silent while the game's first result load is still loading.
class CardGameWheel : public WheelWidget {
    Q_OBJECT
public:
    enum class Role { Rank, Suit };

    ~CardGameWheel() override;

    Role role() const { return m_role; }
    CardBoardController* boardController() const { return m_controller; }
    // The page rebuilt the wheel for another controller: the hooks move to it after that frame.
    void setController(CardBoardController* controller);

    void startWheel();
    void stopWheel(int index);
    void nhanKetQua(int index);

    // The operations set on the controller; they reach the wheel only while it exists.
    using StartHook = WheelStartHook<CardGameWheel>;
    using StopHook = WheelStopHook<CardGameWheel>;
    // The controller's hooks for this wheel's role are this wheel's own.
    bool ownsHooksOf(const CardBoardController* controller) const;

    static constexpr const char* spinMusic = "assets/sound/musicOne.mp3";
    // The images both twelve-card games draw.
    static constexpr const char* rankImage = "assets/lucky_12/12_first_wheel.png";
    static constexpr const char* suitImage = "assets/lucky_12/second_wheel.png";

protected:
    CardGameWheel(Role role, CardBoardController* controller, double size, int index, QWidget* parent);
    // A wheel of another game's make: its own timings and images, its hooks set on the
    // controller at once (replacing an earlier page's), and no resting index to jump to.
    CardGameWheel(Role role, CardBoardController* controller, WheelConfig config, Look look, double size,
                  QWidget* parent);

    // Whether the game's first result load is still showing its loading screen.
    virtual bool resultsLoading() const { return false; }

    void onSpinStarted() override;
    void onSpinFinished() override;
    void onDisposed() override;

private:
    void scheduleAssign();
    void _assignWheelCallbacks();
    void releaseHooks(CardBoardController* controller);

    Role m_role;
    QPointer<CardBoardController> m_controller;
};

} // namespace vg
