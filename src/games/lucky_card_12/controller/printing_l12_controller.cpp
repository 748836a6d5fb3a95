#include "games/lucky_card_12/controller/printing_l12_controller.h"

#include "framework/async.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"

namespace vg {

void PrintingL12Controller::handleReceiptPrinting(const QJsonObject& answer, QList<JsonMap> bets,
                                                  PageContext page) {
    notifyListeners();
    UsbL12PrintViewModel* printer = nullptr;
    try {
        Lucky12Controller& controller = page.read<Lucky12Controller>();
        controller.clearBetL12Printing();
        controller.setBetL12Printing(bets);
        controller.clearBetAfterPrint();
        printer = &page.read<UsbL12PrintViewModel>();
    } catch (const LookupError&) {
        PrinterChoiceViewModel::tellNotPrinted(
            QStringLiteral("the game page was closed before the ticket was made"), page);
        return;
    }
    // The ticket is made at once from the entries just copied, before anything can replace them.
    detach(printer->createAndPrintTicket(answer, page));
}

} // namespace vg
