#pragma once

#include "games/common/wheel/card_game_wheel.h"

namespace vg {

class Lucky12Controller;

// One of the Lucky 12 board's two wheels on its Lucky12Controller.
class Lucky12Wheel : public CardGameWheel {
    Q_OBJECT
public:
    Lucky12Controller* controller() const;

protected:
    Lucky12Wheel(Role role, Lucky12Controller* controller, double size, int index, QWidget* parent);

    bool resultsLoading() const override;
};

// The first wheel: the card rank, resting on the controller's card index.
class Lucky12WheelFirst final : public Lucky12Wheel {
    Q_OBJECT
public:
    Lucky12WheelFirst(Lucky12Controller* controller, double size, int index, QWidget* parent = nullptr);

    static constexpr const char* image = rankImage;
};

// The second wheel: the suit, resting on the controller's colour index. A start while it spins
// starts the spin over; it stays silent while the first result load is showing its loading screen.
class Lucky12SecondWheel final : public Lucky12Wheel {
    Q_OBJECT
public:
    Lucky12SecondWheel(Lucky12Controller* controller, double size, int index, QWidget* parent = nullptr);

    static constexpr const char* image = suitImage;
};

} // namespace vg
