#pragma once

#include "games/common/round/bet_submitter.h"
#include "games/triple_chance/repo/triple_chance_bet_repository.h"

namespace vg {

// Sends a round's bet book. Each TripleChanceController sends through its own; the
// registry's instance never sends. Only a numeric "status" of 200 accepts; every answer shows
// its "message". A request without a readable answer may have sold the ticket all the same: the
// operator is told so, the balance is re-read and the book is kept; a 400 or 404 shows nothing.
class TripleChanceBetViewModel : public BetSubmitter {
    Q_OBJECT
public:
    explicit TripleChanceBetViewModel(QObject* parent = nullptr);

    TripleChanceBetRepository repository;

    // Sends `bets` through the page's controller; returns once the request has been started.
    // Nothing is sent while an earlier request is out.
    void tripleChanceBetApi(QList<JsonMap> bets, PageContext context);
    // The same, completing when the answer has been handled.
    QCoro::Task<> tripleChanceBetApiTask(QList<JsonMap> bets, PageContext context);

    // The acceptance test: "status" is the number 200 (the text "200" is not).
    static bool isAccepted(const QJsonObject& answer);

protected:
    QCoro::Task<QJsonValue> postBet(JsonMap body) override;
    Board betBoardOf(const PageContext& page) override;
};

} // namespace vg
