#pragma once

#include "games/common/wheel/card_game_wheel.h"

namespace vg {

class LuckyCardNewController;

// One of the Lucky Card New board's two wheels on its LuckyCardNewController; the same
// wheels, images and timings as Lucky 12's.
class LuckyNewWheel : public CardGameWheel {
    Q_OBJECT
public:
    LuckyCardNewController* controller() const;

protected:
    LuckyNewWheel(Role role, LuckyCardNewController* controller, double size, int index, QWidget* parent);

    bool resultsLoading() const override;
};

// The first wheel: the card rank, resting on the controller's card index.
class LuckyCardWheelFirst final : public LuckyNewWheel {
    Q_OBJECT
public:
    LuckyCardWheelFirst(LuckyCardNewController* controller, double size, int index,
                        QWidget* parent = nullptr);
};

// The second wheel: the suit, resting on the controller's colour index; a start while it spins
// starts the spin over, silent while the first result load is still loading.
class LuckyNewSecondWheel final : public LuckyNewWheel {
    Q_OBJECT
public:
    LuckyNewSecondWheel(LuckyCardNewController* controller, double size, int index,
                        QWidget* parent = nullptr);
};

} // namespace vg
