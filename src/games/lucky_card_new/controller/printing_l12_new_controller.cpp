/*
 * Tells the shared ticket printing which board and which printer belong to this game, looking both
 * up through the page at each call.
 */
#include "games/lucky_card_new/controller/printing_l12_new_controller.h"

#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/usb_l12_new_print_view_model.h"

namespace vg {

CardBoardController& PrintingL12NewController::boardOf(const PageContext& page) {
    return page.read<LuckyCardNewController>();
}

CardTicketPrinter& PrintingL12NewController::printerOf(const PageContext& page) {
    return page.read<UsbL12NewPrintViewModel>();
}

} // namespace vg
