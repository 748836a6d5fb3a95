#include "games/common/round/tick_table.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"

#include <optional>

namespace vg {

namespace {

// Waits for `request` and then takes its kind off the in-flight set, if that still exists.
QCoro::Task<> releaseWhenDone(std::weak_ptr<QSet<QString>> inFlight, QString kind, QCoro::Task<> request) {
    try {
        co_await std::move(request);
    } catch (...) {
    }
    if (const auto set = inFlight.lock())
        set->remove(kind);
}

} // namespace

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

bool TickRequests::startAtEndOfFrame(QObject* context, const QString& kind, PageContext page, Start start) {
    if (m_inFlight->contains(kind))
        return false;
    Scheduler* s = env().scheduler;
    if (!s)
        return true;
    m_inFlight->insert(kind);
    const std::weak_ptr<QSet<QString>> inFlight = m_inFlight;
    // Without `context` the set goes with it, so an action that never runs leaves nothing behind.
    s->after(Millis(0), context, [inFlight, kind, page, start = std::move(start)] {
        std::optional<QCoro::Task<>> request;
        if (page.alive()) {
            try {
                request.emplace(start(page));
            } catch (...) {
            }
        }
        if (request) {
            detach(releaseWhenDone(inFlight, kind, std::move(*request)));
        } else if (const auto set = inFlight.lock()) {
            set->remove(kind);
        }
    });
    return true;
}

} // namespace vg
