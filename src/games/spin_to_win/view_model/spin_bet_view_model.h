#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/spin_to_win/repo/spin_bet_repository.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace vg {

// Sends a round's bets. The controller sends through its own; the registry's never sends.
class SpinBetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    SpinBetRepository repository;

    // Posts {"user_id", "bets"} to "/api/spin/bet". An answer whose "success" is true makes
    // `bets` (the list as it was sent) what REPEAT offers. A refusal shows the server's
    // "message" (or refusedText()), a request that failed or an unreadable answer failedText();
    // both read the balance again. Nothing is shown once `page` is gone. Never throws.
    QCoro::Task<> spinBetApi(QList<JsonMap> bets, PageContext page);

    static QString refusedText();
    static QString failedText();
};

} // namespace vg
