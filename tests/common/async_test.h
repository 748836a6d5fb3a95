#pragma once

#include "framework/scheduler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>

namespace vg::test {

// Spins the event loop until `done()` holds or `limitMs` of real time passes.
inline bool spinUntil(const std::function<bool()>& done, int limitMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(1);
    }
    return true;
}

// Runs `task` to completion on the event loop (real network and timers keep working) and
// returns its value; rethrows what it threw.
template <class T = void>
T runTask(QCoro::Task<T> task, int limitMs = 15000)
{
    struct Empty {};
    std::optional<std::conditional_t<std::is_void_v<T>, Empty, T>> value;
    std::exception_ptr error;
    auto wrapper = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                value.emplace();
            } else {
                value = co_await std::move(task);
            }
        } catch (...) {
            error = std::current_exception();
        }
    };
    auto w = wrapper();
    if (!spinUntil([&] { return value.has_value() || error; }, limitMs))
        throw std::runtime_error("task did not finish in time");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

// Advances a manual scheduler in steps while letting the event loop run in between.
inline void advance(ManualScheduler& s, std::chrono::milliseconds by,
                    std::chrono::milliseconds step = std::chrono::milliseconds(100)) {
    auto left = by;
    while (left > std::chrono::milliseconds(0)) {
        const auto d = std::min(left, step);
        QCoreApplication::processEvents();
        s.advance(d);
        QCoreApplication::processEvents();
        left -= d;
    }
}

// Runs the event loop, and virtual time in steps of `step` up to `virtualLimit`, until `done`
// holds; false once 15 s of real time have passed.
inline bool runUntil(ManualScheduler& s, const std::function<bool()>& done,
                     std::chrono::milliseconds virtualLimit, std::chrono::milliseconds step) {
    std::chrono::milliseconds spent{0};
    QElapsedTimer real;
    real.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(2);
        if (spent < virtualLimit) {
            s.advance(step);
            spent += step;
        }
        if (real.elapsed() > 15000)
            return false;
    }
    return true;
}

} // namespace vg::test
