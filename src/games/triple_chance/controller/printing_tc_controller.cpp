#include "games/triple_chance/controller/printing_tc_controller.h"

#include "games/triple_chance/controller/triple_chance_controller.h"

namespace vg {

void PrintingTcController::handleReceiptPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                                                 PageContext context) {
    Q_UNUSED(answer); // the ticket's round, id and time, for the ticket itself
    TripleChanceController* controller = nullptr;
    try {
        controller = &context.read<TripleChanceController>();
    } catch (const LookupError&) {
        return;
    }
    controller->clearBetPrinting();
    controller->setBetPrinting(bets);
    controller->clearBetAfterPrint();
}

} // namespace vg
