/*
 * Moves accepted bets from the board to the print list and starts their ticket, or tells the
 * player when the page has gone.
 */
#include "games/triple_chance/controller/printing_tc_controller.h"

#include "framework/async.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/usb_print_triple_c_view_model.h"

namespace vg {

void PrintingTcController::handleReceiptPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                                                 PageContext context) {
    notifyListeners();
    const auto notice = NotPrintedNotice::afterBetToast();
    UsbPrintTripleCViewModel* printer = nullptr;
    try {
        TripleChanceController& controller = context.read<TripleChanceController>();
        // `setBetPrinting` appends, so the former ticket's bets must go first. The board is
        // emptied before the printer is looked up, so a failed lookup there still leaves it empty.
        controller.clearBetPrinting();
        controller.setBetPrinting(bets);
        controller.clearBetAfterPrint();
        printer = &context.read<UsbPrintTripleCViewModel>();
    } catch (const LookupError&) {
        notice.tell(QStringLiteral("the game page was closed before the ticket was made"), context);
        return;
    }
    // Made at once from the entries just copied, before the next hand-over can replace them.
    detach(printer->createAndPrintTicket(answer, context, notice));
}

} // namespace vg
