#pragma once

#include "framework/scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cmath>

namespace vg::test {

// Real timers on a clock that runs `factor` times faster than the wall clock: a 4 s follow-up
// takes 4 s / factor, and everything the terminal times (rounds, wheels, limits, frames) keeps
// its order and proportions. For a test that plays many rounds against real servers; their own
// clocks (the Socket.IO heartbeat) must be sped up to match.
class AcceleratedScheduler final : public Scheduler {
public:
    explicit AcceleratedScheduler(double factor) : m_factor(factor < 1 ? 1 : factor) { m_since.start(); }

    double factor() const { return m_factor; }
    // From now on the clock runs `factor` times the wall clock; delays already waiting keep theirs.
    void setFactor(double factor) {
        m_base = now();
        m_since.restart();
        m_factor = factor < 1 ? 1 : factor;
    }

    void after(Millis delay, QObject* context, std::function<void()> action) override {
        const int real = delay.count() <= 0 ? 0 : int(std::ceil(double(delay.count()) / m_factor));
        if (context) {
            QTimer::singleShot(real, Qt::PreciseTimer, context, std::move(action));
            return;
        }
        auto* timer = new QTimer(&m_owner);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
            timer->deleteLater();
            action();
        });
        timer->start(real);
    }

    Millis now() const override {
        return m_base + Millis(qint64(std::floor(double(m_since.nsecsElapsed()) / 1e6 * m_factor)));
    }

private:
    double m_factor;
    Millis m_base{0};
    QElapsedTimer m_since;
    // Owns the timers of actions without a context; pending ones go with the scheduler.
    QObject m_owner;
};

} // namespace vg::test
