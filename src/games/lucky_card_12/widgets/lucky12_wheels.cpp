/*
 * Binds the shared card wheel to this game's controller, with one subclass for the rank role and
 * one for the suit role.
 */
#include "games/lucky_card_12/widgets/lucky12_wheels.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"

namespace vg {

Lucky12Wheel::Lucky12Wheel(Role role, Lucky12Controller* controller, double size, int index, QWidget* parent)
    : CardGameWheel(role, controller, size, index, parent) {}

Lucky12Controller* Lucky12Wheel::controller() const {
    // The constructor accepts no other controller type, which is what makes this unchecked
    // downcast hold.
    return static_cast<Lucky12Controller*>(boardController());
}

// Without a controller or result model the answer is false, so a missing model does not count as
// loading.
bool Lucky12Wheel::resultsLoading() const {
    const Lucky12Controller* c = controller();
    const Lucky12ResultViewModel* results = c ? c->resultViewModel() : nullptr;
    return results && results->loading();
}

Lucky12WheelFirst::Lucky12WheelFirst(Lucky12Controller* controller, double size, int index, QWidget* parent)
    : Lucky12Wheel(Role::Rank, controller, size, index, parent) {}

Lucky12SecondWheel::Lucky12SecondWheel(Lucky12Controller* controller, double size, int index, QWidget* parent)
    : Lucky12Wheel(Role::Suit, controller, size, index, parent) {}

} // namespace vg
