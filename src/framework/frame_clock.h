#pragma once

#include "framework/scheduler.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>

class QWidget;

namespace vg {

// The one clock a page's animations run on. Every running animation subscribes and is called
// once per display frame; the clock runs only while someone is subscribed, so a page at rest
// wakes nobody. A subscriber whose picture changes later (a GIF between two of its frames, a
// text that has not yet moved a pixel) sleeps until then: the clock skips it meanwhile, and
// wakes at all only when somebody is due. Frames are scheduled through env().scheduler, on
// whole multiples of the frame interval: virtual time under the test scheduler, the display's
// rate on the real one.
class FrameClock : public QObject {
    Q_OBJECT
public:
    explicit FrameClock(QObject* parent = nullptr);
    ~FrameClock() override;

    // Gives `page` its own clock (once; later calls return the same one).
    static FrameClock* install(QWidget* page);
    // The clock animations inside `w` run on: the nearest one installed on `w` or an ancestor,
    // else the application's.
    static FrameClock* of(const QWidget* w);
    // Lets the animations inside `w` run on `clock` (a dialog over a page, on the page's clock);
    // nullptr: on the clock of its ancestors again.
    static void share(QWidget* w, FrameClock* clock);

    // A subscription; the frames stop reaching it when it is destroyed or stopped.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { stop(); }
        void stop();
        bool isActive() const { return m_clock && m_id != 0; }
        // The clock it runs on (null once stopped): a frame's callback reads the time from it
        // without looking the page's clock up again.
        FrameClock* clock() const { return isActive() ? m_clock.data() : nullptr; }
        // That clock while running, else the one `w`'s animations run on.
        FrameClock* clockOr(const QWidget* w) const { return isActive() ? m_clock.data() : FrameClock::of(w); }
        // Frames before `at` (the clock's time) pass this subscriber by; it is called again on
        // the first frame at or after `at`, then on every frame unless it sleeps again.
        void sleepUntil(Millis at);

    private:
        friend class FrameClock;
        QPointer<FrameClock> m_clock;
        quint64 m_id = 0;
    };

    // `onFrame` runs on every frame until the subscription goes; it may stop its own or any
    // other subscription, or subscribe anew (from the next frame on).
    [[nodiscard]] Subscription subscribe(std::function<void()> onFrame);
    // The same, first called on the first frame at or after `at`.
    [[nodiscard]] Subscription subscribeAt(Millis at, std::function<void()> onFrame);

    Millis interval() const { return m_interval; }
    // Milliseconds on the scheduler's clock; during a frame, the frame's own time.
    Millis now() const;
    int subscriberCount() const { return int(m_subscribers.size()); }
    bool isRunning() const { return m_scheduled; }
    // When the next frame is due (meaningful while running).
    Millis nextFrameAt() const { return m_scheduledAt; }
    quint64 frameCount() const { return m_frames; }

private:
    struct Subscriber {
        std::function<void()> onFrame;
        Millis due{0}; // skipped by frames before this
    };
    void unsubscribe(quint64 id);
    void setDue(quint64 id, Millis at);
    // The frame boundary at or after `at`.
    Millis boundaryAtOrAfter(Millis at) const;
    void scheduleNext();
    void frame();

    std::map<quint64, Subscriber> m_subscribers;
    quint64 m_nextId = 1;
    Millis m_interval{17};
    bool m_scheduled = false;
    Millis m_scheduledAt{0};
    // The time of the latest frame: the boundary it was scheduled for, even when its timer
    // fired a little early. Animations read it as now() while the frame runs.
    Millis m_lastFrame{-1};
    const Scheduler* m_lastFrameScheduler = nullptr; // a test's new scheduler starts afresh
    bool m_inFrame = false;
    Millis lastFrame() const;
    quint64 m_frames = 0;
    // Bumped when the clock stops, so a frame scheduled before does nothing.
    quint64 m_generation = 0;
};

} // namespace vg
