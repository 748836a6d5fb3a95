#pragma once

#include "games/common/wheel/card_game_wheel.h"

namespace vg {

class Lucky16Controller;

// One of the Lucky 16 page's two wheels of sixteen segments on the registered controller. It
// sets its start and stop hooks on the controller as soon as it is made, replacing those of a
// wheel of an earlier page; a hook left behind by a wheel that is gone does nothing.
class Lucky16Wheel : public CardGameWheel {
    Q_OBJECT
public:
    Lucky16Controller* controller() const;

protected:
    Lucky16Wheel(Role role, Lucky16Controller* controller, double size, QWidget* parent);
};

// The outer wheel: the rank ("card_index"), turning counter-clockwise; silent.
class Lucky16WheelFirst final : public Lucky16Wheel {
    Q_OBJECT
public:
    explicit Lucky16WheelFirst(Lucky16Controller* controller, double size, QWidget* parent = nullptr);

    static constexpr const char* image = "assets/lucky_16/l_16_first_wheel.png";

protected:
    void onSpinStarted() override {}
    void onSpinFinished() override {}
};

// The inner wheel: the suit ("color_index"), turning clockwise; it plays the spin music from
// its start and stops the shared audio when its finish turn ends.
class Lucky16SecondWheel final : public Lucky16Wheel {
    Q_OBJECT
public:
    explicit Lucky16SecondWheel(Lucky16Controller* controller, double size, QWidget* parent = nullptr);

    static constexpr const char* image = "assets/lucky_16/l_16_second_wheel.png";
};

} // namespace vg
