#pragma once

#include "games/common/round/bet_submitter.h"

namespace vg {

class CardBoardController;

// Sends one card-game controller's round of bets with the next draw time, hands an accepted
// ticket to the game's printing and re-reads the profile. Each game says how it answers a
// refusal and when it re-reads the profile, and brings its own endpoint, controller and printing.
class CardBetViewModel : public BetSubmitter {
    Q_OBJECT
public:
    // Sends `bets` (taken as they are now) with the next draw time, through `page`'s
    // controller. Returns at once; does nothing while an earlier request is in flight.
    // A request that got no readable answer (no connection, a status other than 200, 400 and
    // 404, the time limit, a body that is not a JSON object) may have sold the ticket all the
    // same: the operator is told so (answerLostNotice), the balance is re-read and the bets
    // stay on the board. A 400 or 404 is a refusal, handled as the server's word.
    void lucky12BetApi(QList<JsonMap> bets, PageContext page);
    // The same, completing when the answer has been handled.
    QCoro::Task<> lucky12BetApiTask(QList<JsonMap> bets, PageContext page);

protected:
    CardBetViewModel(Rules rules, QObject* parent);

    // The game's controller as `page` sees it; throws LookupError when there is none.
    virtual CardBoardController& boardOf(const PageContext& page) = 0;
    // Starts the ticket of an accepted bet (not waited for); `bets` are the ones that were sent.
    virtual void handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                                    const PageContext& page) = 0;

private:
    Board betBoardOf(const PageContext& page) final;
};

} // namespace vg
