#include "framework/frame_clock.h"

#include "framework/environment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vg {

namespace {
Millis displayInterval() {
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const double hz = screen ? screen->refreshRate() : 60.0;
    // Refresh rates outside what a display does are a platform's guess: take 60 Hz.
    if (!std::isfinite(hz) || hz < 20 || hz > 240)
        return Millis(17);
    // Rounded up, so the clock never asks for more frames than the display shows.
    return Millis(std::max<long long>(4, std::llround(std::ceil(1000.0 / hz))));
}

const char* const clockProperty = "vg.frameClock";
} // namespace

FrameClock::FrameClock(QObject* parent) : QObject(parent), m_interval(displayInterval()) {}

FrameClock::~FrameClock() = default;

FrameClock* FrameClock::install(QWidget* page) {
    if (!page)
        return nullptr;
    if (auto* existing = page->property(clockProperty).value<FrameClock*>())
        return existing;
    auto* clock = new FrameClock(page);
    page->setProperty(clockProperty, QVariant::fromValue(clock));
    return clock;
}

void FrameClock::share(QWidget* w, FrameClock* clock) {
    if (w)
        w->setProperty(clockProperty, clock ? QVariant::fromValue(clock) : QVariant());
}

FrameClock* FrameClock::of(const QWidget* w) {
    for (const QWidget* at = w; at; at = at->parentWidget())
        if (auto* clock = at->property(clockProperty).value<FrameClock*>())
            return clock;
    static QPointer<FrameClock> app;
    if (!app)
        app = new FrameClock(QCoreApplication::instance());
    return app;
}

FrameClock::Subscription& FrameClock::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        stop();
        m_clock = other.m_clock;
        m_id = other.m_id;
        other.m_clock = nullptr;
        other.m_id = 0;
    }
    return *this;
}

void FrameClock::Subscription::stop() {
    if (m_clock && m_id)
        m_clock->unsubscribe(m_id);
    m_clock = nullptr;
    m_id = 0;
}

void FrameClock::Subscription::sleepUntil(Millis at) {
    if (m_clock && m_id)
        m_clock->setDue(m_id, at);
}

FrameClock::Subscription FrameClock::subscribe(std::function<void()> onFrame) {
    return subscribeAt(Millis(0), std::move(onFrame));
}

FrameClock::Subscription FrameClock::subscribeAt(Millis at, std::function<void()> onFrame) {
    Subscription s;
    if (!onFrame)
        return s;
    s.m_clock = this;
    s.m_id = m_nextId++;
    m_subscribers.emplace(s.m_id, Subscriber{std::move(onFrame), at});
    scheduleNext();
    return s;
}

Millis FrameClock::lastFrame() const {
    return env().scheduler == m_lastFrameScheduler ? m_lastFrame : Millis(-1);
}

Millis FrameClock::now() const {
    if (m_inFrame)
        return m_lastFrame;
    Scheduler* s = env().scheduler;
    return s ? std::max(s->now(), lastFrame()) : Millis(0);
}

void FrameClock::unsubscribe(quint64 id) {
    m_subscribers.erase(id);
    if (m_subscribers.empty() && m_scheduled) {
        m_scheduled = false;
        ++m_generation;
    }
}

void FrameClock::setDue(quint64 id, Millis at) {
    const auto it = m_subscribers.find(id);
    if (it == m_subscribers.end())
        return;
    it->second.due = at;
    // Inside a frame the next one is scheduled when it ends.
    if (!m_inFrame)
        scheduleNext();
}

Millis FrameClock::boundaryAtOrAfter(Millis at) const {
    const long long step = m_interval.count();
    const long long t = std::max<long long>(0, at.count());
    return Millis((t + step - 1) / step * step);
}

void FrameClock::scheduleNext() {
    Scheduler* s = env().scheduler;
    if (m_subscribers.empty() || !s)
        return;
    Millis due = Millis::max();
    for (const auto& [id, sub] : m_subscribers)
        due = std::min(due, sub.due);
    // Never the frame being run or one already past: the next boundary after now at the soonest.
    const Millis now = std::max(s->now(), lastFrame());
    const Millis at = boundaryAtOrAfter(std::max(due, now + Millis(1)));
    if (m_scheduled && m_scheduledAt <= at)
        return;
    ++m_generation; // a later frame scheduled before gives way to this one
    m_scheduled = true;
    m_scheduledAt = at;
    s->after(at - s->now(), this, [this, generation = m_generation] {
        if (generation != m_generation)
            return;
        m_scheduled = false;
        frame();
    });
}

void FrameClock::frame() {
    ++m_frames;
    Scheduler* s = env().scheduler;
    // The frame's time is its boundary, whether its timer fired a little early or late, so the
    // animations sample on the display's grid and a wake for "the next frame" lands on it.
    const long long step = m_interval.count();
    const long long late = s ? s->now().count() / step * step : 0;
    m_lastFrame = std::max(m_scheduledAt, Millis(late));
    m_lastFrameScheduler = s;
    m_inFrame = true;
    // Only those subscribed when the frame began and due by now; each looked up again in case
    // an earlier one stopped it.
    const quint64 last = m_nextId;
    for (auto it = m_subscribers.begin(); it != m_subscribers.end() && it->first < last;) {
        const quint64 id = it->first;
        if (it->second.due <= m_lastFrame) {
            auto callback = it->second.onFrame; // may unsubscribe itself
            callback();
        }
        it = m_subscribers.upper_bound(id);
    }
    m_inFrame = false;
    scheduleNext();
}

} // namespace vg
