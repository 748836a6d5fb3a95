/*
 * Finds the Lucky 12 board and the USB ticket printer for the shared printing code, looking both
 * up through the page's context on each call and keeping neither.
 */
#include "games/lucky_card_12/controller/printing_l12_controller.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"

namespace vg {

CardBoardController& PrintingL12Controller::boardOf(const PageContext& page) {
    return page.read<Lucky12Controller>();
}

CardTicketPrinter& PrintingL12Controller::printerOf(const PageContext& page) {
    return page.read<UsbL12PrintViewModel>();
}

} // namespace vg
