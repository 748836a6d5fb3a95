/*
 * Lets a card game's controller serve as the board a bet submission works on. The public calls
 * only forward to the base class, whose run asks betBoardOf for callbacks before posting the bets
 * and calls takeTicket once an answer is accepted.
 */
#include "games/common/round/card_bet_view_model.h"

#include "games/common/card_board/card_board_controller.h"

namespace vg {

CardBetViewModel::CardBetViewModel(Rules rules, QObject* parent) : BetSubmitter(std::move(rules), parent) {}

void CardBetViewModel::lucky12BetApi(QList<JsonMap> bets, PageContext page) {
    submit(std::move(bets), page);
}

QCoro::Task<> CardBetViewModel::lucky12BetApiTask(QList<JsonMap> bets, PageContext page) {
    return submitTask(std::move(bets), page);
}

BetSubmitter::Board CardBetViewModel::betBoardOf(const PageContext& page) {
    // The callbacks outlive this call, so they hold a QPointer and test it on each use.
    QPointer<CardBoardController> controller(&boardOf(page));
    Board board;
    board.owner = controller.data();
    board.nextDrawTime = [controller] {
        return controller ? controller->nextDrawTimeFormatted() : QString();
    };
    board.holdsBets = [controller] { return controller && !controller->cardBets().isEmpty(); };
    board.takeTicket = [this, controller, page](const QJsonObject& answer, const QList<JsonMap>& sent) {
        if (!controller)
            return;
        controller->clearBetL12Printing();
        handOverToPrinting(answer, sent, page);
        // Tested again because handOverToPrinting runs game code that could destroy the
        // controller.
        if (controller)
            controller->clearBetAfterPrint();
    };
    return board;
}

} // namespace vg
