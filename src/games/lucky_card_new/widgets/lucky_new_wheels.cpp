/*
 * Ties two card wheels to one controller type: each wheel class only fixes its role, Rank or Suit,
 * and hands the rest to CardGameWheel, while their shared base tells the wheel whether results are
 * still loading.
 */
#include "games/lucky_card_new/widgets/lucky_new_wheels.h"

#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"

namespace vg {

LuckyNewWheel::LuckyNewWheel(Role role, LuckyCardNewController* controller, double size, int index,
                             QWidget* parent)
    : CardGameWheel(role, controller, size, index, parent) {}

LuckyCardNewController* LuckyNewWheel::controller() const {
    // The cast needs no check because both wheel constructors accept just this controller type.
    return static_cast<LuckyCardNewController*>(boardController());
}

bool LuckyNewWheel::resultsLoading() const {
    const LuckyCardNewController* c = controller();
    const Lucky12NewResultViewModel* results = c ? c->resultViewModel() : nullptr;
    // A missing controller or result view model counts as not loading, so the answer is false.
    return results && results->loading();
}

LuckyCardWheelFirst::LuckyCardWheelFirst(LuckyCardNewController* controller, double size, int index,
                                         QWidget* parent)
    : LuckyNewWheel(Role::Rank, controller, size, index, parent) {}

LuckyNewSecondWheel::LuckyNewSecondWheel(LuckyCardNewController* controller, double size, int index,
                                         QWidget* parent)
    : LuckyNewWheel(Role::Suit, controller, size, index, parent) {}

} // namespace vg
