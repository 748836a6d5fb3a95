/*
 * Fills in what BetSubmitter leaves open for Triple Chance: the test of an answer, the post
 * through the repository, and a board of callbacks onto the page's controller. The callbacks hold
 * that controller weakly, as the answer may come after it is gone. An accepted answer goes to the
 * printing controller first, and then the bets are cleared.
 */
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"

#include "games/triple_chance/controller/printing_tc_controller.h"
#include "games/triple_chance/controller/triple_chance_controller.h"

namespace vg {

TripleChanceBetViewModel::TripleChanceBetViewModel(QObject* parent)
    : BetSubmitter({.toastOnRefusal = true,
                    .profileReadAfterEveryAcceptance = true,
                    .ticketForEveryAcceptance = true,
                    .accepts = &TripleChanceBetViewModel::isAccepted},
                   parent) {}

bool TripleChanceBetViewModel::isAccepted(const QJsonObject& answer) {
    const QJsonValue status = answer.value(QStringLiteral("status"));
    // An answer without "status" reads as undefined, which is not a double, so it is refused.
    return status.isDouble() && status.toDouble() == 200;
}

void TripleChanceBetViewModel::tripleChanceBetApi(QList<JsonMap> bets, PageContext context) {
    submit(std::move(bets), context);
}

QCoro::Task<> TripleChanceBetViewModel::tripleChanceBetApiTask(QList<JsonMap> bets, PageContext context) {
    return submitTask(std::move(bets), context);
}

QCoro::Task<QJsonValue> TripleChanceBetViewModel::postBet(JsonMap body) {
    return repository.tripleChanceBetApi(std::move(body));
}

BetSubmitter::Board TripleChanceBetViewModel::betBoardOf(const PageContext& page) {
    QPointer<TripleChanceController> controller(&page.read<TripleChanceController>());
    Board board;
    board.owner = controller.data();
    board.nextDrawTime = [controller] {
        return controller ? controller->nextDrawTimeFormatted() : QString();
    };
    // A controller that is gone counts as holding no bets.
    board.holdsBets = [controller] { return controller && !controller->betList().isEmpty(); };
    // When the printing controller cannot be looked up, the ticket is skipped but the bets are
    // still cleared, so an accepted book does not stay to be sent again.
    board.takeTicket = [controller, page](const QJsonObject& answer, const QList<JsonMap>& sent) {
        try {
            page.read<PrintingTcController>().handleReceiptPrinting(answer, sent, page);
        } catch (const LookupError&) {
        }
        // The points were spent: nothing goes back to the balance.
        if (controller)
            controller->clearBetAfterPrint();
    };
    return board;
}

} // namespace vg
