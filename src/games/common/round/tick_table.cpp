#include "games/common/round/tick_table.h"

#include "framework/environment.h"
#include "framework/scheduler.h"

namespace vg {

TickTable& TickTable::on(int timerStatus, int timerBetTime, Action action) {
    m_entries.append({timerStatus, timerBetTime, std::move(action)});
    return *this;
}

bool TickTable::run(int timerStatus, int timerBetTime, const PageContext& page) const {
    bool ran = false;
    // A copy: an action may add to the table.
    const QList<Entry> entries = m_entries;
    for (const Entry& e : entries) {
        if (e.timerStatus == timerStatus && e.timerBetTime == timerBetTime) {
            e.action(page);
            ran = true;
        }
    }
    return ran;
}

int TickTable::rowCount() const {
    return int(m_entries.size());
}

void atEndOfFrame(QObject* context, PageContext page, std::function<void(PageContext)> action) {
    Scheduler* s = env().scheduler;
    if (!s)
        return;
    s->after(Millis(0), context, [page, action = std::move(action)] {
        if (page.alive())
            action(page);
    });
}

} // namespace vg
