#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

// Drives a QCoro task from a Qt Test: start() runs it without awaiting, the outcome fills in
// when it ends, waitDone() spins the event loop until then (real time, bounded).
template <typename T> struct TaskOutcome {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;

    // A copy of the failure as E; empty when it failed otherwise or did not fail.
    template <typename E> std::optional<E> errorAs() const {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

namespace task_runner_detail {
template <typename T>
QCoro::Task<void> collect(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> outcome) {
    try {
        outcome->value = co_await task;
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
}
} // namespace task_runner_detail

template <typename T> std::shared_ptr<TaskOutcome<T>> start(QCoro::Task<T> task) {
    auto outcome = std::make_shared<TaskOutcome<T>>();
    task_runner_detail::collect<T>(std::move(task), outcome);
    return outcome;
}

template <typename T> bool waitDone(const std::shared_ptr<TaskOutcome<T>>& outcome, int timeoutMs = 5000) {
    // A blocking event loop wakes on socket activity at once (qWaitFor naps in 10 ms steps).
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (outcome->done || deadline.hasExpired())
            loop.quit();
    });
    poll.start(1);
    if (!outcome->done)
        loop.exec();
    return outcome->done;
}

// Starts the task and waits for it.
template <typename T> std::shared_ptr<TaskOutcome<T>> run(QCoro::Task<T> task, int timeoutMs = 5000) {
    auto outcome = start(std::move(task));
    waitDone(outcome, timeoutMs);
    return outcome;
}
