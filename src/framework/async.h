#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <utility>

namespace vg {

// Starts `task` without awaiting it; whatever it throws is dropped, as nobody watches it.
template <class T> void detach(QCoro::Task<T> task) {
    [](QCoro::Task<T> t) -> QCoro::Task<> {
        try {
            co_await std::move(t);
        } catch (...) {
        }
    }(std::move(task));
}

} // namespace vg
