#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <map>
#include <memory>

namespace vg {

using Millis = std::chrono::milliseconds;

// Wall-clock time, injected so tests can pin it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t) : m_now(std::move(t)) {}
    QDateTime now() const override { return m_now; }
    void set(QDateTime t) { m_now = std::move(t); }

private:
    QDateTime m_now;
};

// One-shot delays. Every delayed action of the terminal goes through here so that tests
// can run a 30 s limit or a 4 s follow-up in virtual time.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs `action` once after `delay`, unless `context` is destroyed first.
    virtual void after(Millis delay, QObject* context, std::function<void()> action) = 0;
    // Milliseconds on the monotonic clock the delays run on (virtual under the test scheduler).
    virtual Millis now() const = 0;

    // co_await scheduler.sleep(d): resumes the coroutine after d.
    struct SleepAwaiter {
        Scheduler* scheduler;
        Millis delay;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const {
            scheduler->after(delay, nullptr, [h] { h.resume(); });
        }
        void await_resume() const noexcept {}
    };
    SleepAwaiter sleep(Millis delay) { return SleepAwaiter{this, delay}; }
};

// Production scheduler on QTimer.
class TimerScheduler final : public Scheduler {
public:
    void after(Millis delay, QObject* context, std::function<void()> action) override;
    Millis now() const override;

private:
    // Owns the timers of actions without a context; pending ones go with the scheduler.
    QObject m_owner;
};

// Test scheduler: nothing runs until advance() moves virtual time.
class ManualScheduler final : public Scheduler {
public:
    void after(Millis delay, QObject* context, std::function<void()> action) override;
    Millis now() const override { return m_now; }

    // Runs, in time order, every action due within `by`; actions scheduled meanwhile run too
    // when they fall due inside the window.
    void advance(Millis by);
    Millis elapsed() const { return m_now; }
    int pending() const { return int(m_queue.size()); }

private:
    struct Item {
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> action;
    };
    Millis m_now{0};
    quint64 m_seq = 0;
    std::multimap<std::pair<Millis, quint64>, Item> m_queue;
};

} // namespace vg
