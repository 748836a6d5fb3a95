#pragma once

#include "framework/registry.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

namespace vg {

// A game's (status, seconds) → actions table. Each row runs its actions in the order they were
// added; a tick that matches no row runs nothing.
class TickTable {
public:
    // Actions get the page the round runs on.
    using Action = std::function<void(const PageContext& page)>;

    TickTable& on(int timerStatus, int timerBetTime, Action action);
    // Runs the actions of the tick's row; false when the table has none for it.
    bool run(int timerStatus, int timerBetTime, const PageContext& page) const;
    int rowCount() const;

private:
    struct Entry {
        int timerStatus;
        int timerBetTime;
        Action action;
    };
    QList<Entry> m_entries;
};

// "At the end of the current frame": a zero-delay action on the installed scheduler that runs
// only if `context` still exists and `page` still stands by then.
void atEndOfFrame(QObject* context, PageContext page, std::function<void(PageContext)> action);

// The requests a game's ticks start (its winnings claim, its result load, ...), by kind. A kind
// is in flight from the tick that asks for it until its task has ended; while it is, the same
// kind is not asked for again, so a burst of repeated ticks costs one request and one task.
// Requests started otherwise (a page's own load, a tab's) do not pass through here.
class TickRequests {
public:
    // Starts the request through the page; may throw (a lookup that fails), which ends it.
    using Start = std::function<QCoro::Task<>(const PageContext& page)>;

    // At the end of the frame (as atEndOfFrame), `start(page)`, unless a request of `kind` is
    // already in flight; false when it was skipped for that reason.
    bool startAtEndOfFrame(QObject* context, const QString& kind, PageContext page, Start start);
    bool inFlight(const QString& kind) const { return m_inFlight->contains(kind); }
    int inFlightCount() const { return int(m_inFlight->size()); }

private:
    // Shared with the tasks under way, which may end after the game is gone.
    std::shared_ptr<QSet<QString>> m_inFlight = std::make_shared<QSet<QString>>();
};

} // namespace vg
