/*
 * Runs one-shot delayed actions, either on real Qt timers or in virtual time that moves only when
 * advance() is called.
 */
#include "framework/scheduler.h"

#include <QElapsedTimer>
#include <QTimer>

namespace vg {

void TimerScheduler::after(Millis delay, QObject* context, std::function<void()> action) {
    if (context) {
        QTimer::singleShot(delay, context, std::move(action));
        return;
    }
    auto* timer = new QTimer(&m_owner);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        // Without a context the timer belongs to m_owner, so it has to be released here or it
        // would stay until the scheduler goes.
        timer->deleteLater();
        action();
    });
    timer->start(delay);
}

Millis TimerScheduler::now() const {
    static const QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return Millis(since.elapsed());
}

void ManualScheduler::after(Millis delay, QObject* context, std::function<void()> action) {
    if (delay < Millis(0))
        delay = Millis(0);
    // The sequence number keeps actions due at the same moment in the order they were scheduled.
    m_queue.emplace(std::make_pair(m_now + delay, m_seq++),
                    Item{context, context != nullptr, std::move(action)});
}

void ManualScheduler::advance(Millis by) {
    const Millis end = m_now + by;
    while (!m_queue.empty() && m_queue.begin()->first.first <= end) {
        // Taken out before it runs, so the action may schedule more: in advance(10 ms), one due at
        // 4 that asks for 5 more runs again at 9.
        auto node = m_queue.extract(m_queue.begin());
        m_now = node.key().first;
        Item& item = node.mapped();
        if (item.hadContext && !item.context)
            continue;
        item.action();
    }
    m_now = end;
}

} // namespace vg
