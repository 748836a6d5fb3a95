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
// wakes nobody. Frames are scheduled through env().scheduler, on whole multiples of the frame
// interval from the clock's start: virtual time under the test scheduler, the display's rate
// on the real one.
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

    private:
        friend class FrameClock;
        QPointer<FrameClock> m_clock;
        quint64 m_id = 0;
    };

    // `onFrame` runs on every frame until the subscription goes; it may stop its own or any
    // other subscription, or subscribe anew (from the next frame on).
    [[nodiscard]] Subscription subscribe(std::function<void()> onFrame);

    Millis interval() const { return m_interval; }
    // Milliseconds on the scheduler's clock.
    Millis now() const;
    int subscriberCount() const { return int(m_subscribers.size()); }
    bool isRunning() const { return m_scheduled; }
    quint64 frameCount() const { return m_frames; }

private:
    void unsubscribe(quint64 id);
    void scheduleNext();
    void frame();

    std::map<quint64, std::function<void()>> m_subscribers;
    quint64 m_nextId = 1;
    Millis m_interval{17};
    bool m_scheduled = false;
    quint64 m_frames = 0;
    // Bumped when the clock stops, so a frame scheduled before does nothing.
    quint64 m_generation = 0;
};

} // namespace vg
