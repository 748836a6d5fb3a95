/*
 * Fills in the Lucky 12 parts of the shared bet-sending flow: where the bet is posted, which
 * controller holds the board, and which one prints the receipt. Both controllers are looked up
 * through the page given with each call, so no pointer to them is stored here.
 */
#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/controller/printing_l12_controller.h"

namespace vg {

Lucky12BetViewModel::Lucky12BetViewModel(QObject* parent)
    : CardBetViewModel({.toastOnRefusal = true, .profileReadAfterEveryAcceptance = false}, parent) {}

QCoro::Task<QJsonValue> Lucky12BetViewModel::postBet(JsonMap body) {
    return repository.lucky12BetApi(std::move(body));
}

CardBoardController& Lucky12BetViewModel::boardOf(const PageContext& page) {
    return page.read<Lucky12Controller>();
}

void Lucky12BetViewModel::handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                                             const PageContext& page) {
    page.read<PrintingL12Controller>().handleReceiptPrinting(answer, bets, page);
}

} // namespace vg
