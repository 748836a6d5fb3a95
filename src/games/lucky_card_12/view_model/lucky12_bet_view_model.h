#pragma once

#include "games/common/round/card_bet_view_model.h"
#include "games/lucky_card_12/repo/lucky12_bet_repository.h"

namespace vg {

// Sends one Lucky 12 controller's round of bets. Each Lucky12Controller owns one; none is
// app-wide. A refused bet shows the server's message; the profile is re-read after a ticket.
class Lucky12BetViewModel : public CardBetViewModel {
    Q_OBJECT
public:
    explicit Lucky12BetViewModel(QObject* parent = nullptr);

    Lucky12BetRepository repository;

protected:
    QCoro::Task<QJsonValue> postBet(JsonMap body) override;
    CardBoardController& boardOf(const PageContext& page) override;
    void handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                            const PageContext& page) override;
};

} // namespace vg
