#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/timer_36/repo/timer36_bet_repository.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace vg {

// Sends a round's bets. The controller sends through its own; the registry's never sends.
class Timer36BetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Timer36BetRepository repository;

    // Posts {"user_id", "games_no" (decimal text), "bets"}. An answer whose "success" is true
    // re-reads the profile and shows the accepted banner, and yields true. Anything else (a
    // refusal, no answer, an unreadable one) shows the server's "message" or a fixed text,
    // re-reads the profile and yields false: the caller takes the chips off the board. Without a
    // readable answer the bets may have been placed, and the text says so. Nothing is sent once
    // `page` is gone. Never throws.
    QCoro::Task<bool> timer36BetApi(QList<JsonMap> bets, int gameNo, PageContext page);

    // Shown when a refusal carries no message, and when no readable answer came.
    static QString refusedText();
    static QString failedText();
};

} // namespace vg
