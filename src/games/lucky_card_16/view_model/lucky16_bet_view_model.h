#pragma once

#include "games/common/round/card_bet_view_model.h"
#include "games/lucky_card_16/repo/lucky16_bet_repository.h"

namespace vg {

// Sells a round's bets. The controller sends through its own; the registry's never sends.
// Only a boolean "success" true accepts; an accepted bet shows no toast, re-reads the profile
// (also when the board was emptied meanwhile) and hands the bets that were sent to the printing
// when the board still holds bets. A refusal shows the server's "message"; a request that got no
// readable answer may have sold the ticket all the same: the operator is told so and the balance
// re-read, the bets kept. One request at a time.
class Lucky16BetViewModel : public CardBetViewModel {
    Q_OBJECT
public:
    explicit Lucky16BetViewModel(QObject* parent = nullptr);

    // Sends `bets` (taken as they are now) with "draw_time " through `page`'s controller;
    // completes once the request has gone out, the reply being handled later.
    QCoro::Task<> lucky16BetApi(QList<JsonMap> bets, PageContext page);

    Lucky16BetRepository repository;

protected:
    QCoro::Task<QJsonValue> postBet(JsonMap body) override;
    CardBoardController& boardOf(const PageContext& page) override;
    void handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                            const PageContext& page) override;
};

} // namespace vg
