/*
 * Fits the shared bet selling to Lucky 16. The base class gets its switches in the constructor and
 * runs the sale; the overrides supply the game's own request, board and printing.
 */
#include "games/lucky_card_16/view_model/lucky16_bet_view_model.h"

#include "games/common/ticket/printer_choice_view_model.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"

namespace vg {

Lucky16BetViewModel::Lucky16BetViewModel(QObject* parent)
    : CardBetViewModel({.toastOnRefusal = true,
                        .profileReadAfterEveryAcceptance = true,
                        .ticketForEveryAcceptance = false,
                        .accepts = nullptr,
                        // The server reads the key with its trailing blank.
                        .drawTimeKey = QStringLiteral("draw_time "),
                        .toastOnAcceptance = false,
                        .profileReadBeforeTicket = true,
                        .boardOutlivesPage = true},
                       parent) {}

// The list is a copy of its own, so clearing the board later does not change what is sent.
QCoro::Task<> Lucky16BetViewModel::lucky16BetApi(QList<JsonMap> bets, PageContext page) {
    return submitUntilSent(std::move(bets), page);
}

QCoro::Task<QJsonValue> Lucky16BetViewModel::postBet(JsonMap body) {
    return repository.lucky16BetApi(std::move(body));
}

CardBoardController& Lucky16BetViewModel::boardOf(const PageContext& page) {
    // The board is looked up through the page on every call and not stored here.
    return page.read<Lucky16Controller>();
}

void Lucky16BetViewModel::handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                                             const PageContext& page) {
    // The printing controller may be out of reach by the time the answer arrives; the operator is
    // then told that nothing was printed, and why.
    if (PrintingL16Controller* printing = lucky16::reach<PrintingL16Controller>(page))
        printing->handleReceiptPrinting(answer, bets, page);
    else
        NotPrintedNotice().tell(QStringLiteral("the game is not running"), page);
}

} // namespace vg
