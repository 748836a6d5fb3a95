#include "framework/frame_clock.h"

#include "framework/environment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

FrameClock::Subscription FrameClock::subscribe(std::function<void()> onFrame) {
    Subscription s;
    if (!onFrame)
        return s;
    s.m_clock = this;
    s.m_id = m_nextId++;
    m_subscribers.emplace(s.m_id, std::move(onFrame));
    scheduleNext();
    return s;
}

Millis FrameClock::now() const {
    Scheduler* s = env().scheduler;
    return s ? s->now() : Millis(0);
}

void FrameClock::unsubscribe(quint64 id) {
    m_subscribers.erase(id);
    if (m_subscribers.empty() && m_scheduled) {
        m_scheduled = false;
        ++m_generation;
    }
}

void FrameClock::scheduleNext() {
    Scheduler* s = env().scheduler;
    if (m_scheduled || m_subscribers.empty() || !s)
        return;
    m_scheduled = true;
    const long long step = m_interval.count();
    const long long at = s->now().count();
    const Millis delay((at / step + 1) * step - at);
    s->after(delay, this, [this, generation = m_generation] {
        if (generation != m_generation)
            return;
        m_scheduled = false;
        frame();
    });
}

void FrameClock::frame() {
    ++m_frames;
    // Only those subscribed when the frame began; each looked up again in case an earlier one
    // stopped it.
    const quint64 last = m_nextId;
    for (auto it = m_subscribers.begin(); it != m_subscribers.end() && it->first < last;) {
        const quint64 id = it->first;
        auto callback = it->second; // may unsubscribe itself
        callback();
        it = m_subscribers.upper_bound(id);
    }
    scheduleNext();
}

} // namespace vg
