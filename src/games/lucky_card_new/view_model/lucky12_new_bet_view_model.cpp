/*
 * Supplies this game's parts of the shared bet sending: the post, the board the bets belong to and
 * the printing of an accepted bet. The board and the printing controller are looked up through the
 * page when they are needed.
 */
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"

#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/controller/printing_l12_new_controller.h"

namespace vg {

Lucky12NewBetViewModel::Lucky12NewBetViewModel(QObject* parent)
    : CardBetViewModel({.toastOnRefusal = false, .profileReadAfterEveryAcceptance = true}, parent) {}

QCoro::Task<QJsonValue> Lucky12NewBetViewModel::postBet(JsonMap body) {
    return repository.lucky12BetApi(std::move(body));
}

CardBoardController& Lucky12NewBetViewModel::boardOf(const PageContext& page) {
    return page.read<LuckyCardNewController>();
}

void Lucky12NewBetViewModel::handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                                                const PageContext& page) {
    page.read<PrintingL12NewController>().handleReceiptPrinting(answer, bets, page);
}

} // namespace vg
