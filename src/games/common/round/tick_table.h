#pragma once

#include "framework/registry.h"

#include <QList>
#include <QObject>

#include <functional>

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

} // namespace vg
