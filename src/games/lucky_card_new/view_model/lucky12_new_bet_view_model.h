#pragma once

#include "games/common/round/card_bet_view_model.h"
#include "games/lucky_card_new/repo/lucky12_new_bet_repository.h"

namespace vg {

// Sends one controller's round of bets. Each LuckyCardNewController sends through its own;
// the registry's instance never sends. A refused bet shows nothing; every accepted answer
// re-reads the profile, whether or not it printed.
class Lucky12NewBetViewModel : public CardBetViewModel {
    Q_OBJECT
public:
    explicit Lucky12NewBetViewModel(QObject* parent = nullptr);

    Lucky12NewBetRepository repository;

protected:
    QCoro::Task<QJsonValue> postBet(JsonMap body) override;
    CardBoardController& boardOf(const PageContext& page) override;
    void handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                            const PageContext& page) override;
};

} // namespace vg
