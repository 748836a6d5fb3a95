#pragma once

#include "common/async_test.h"
#include "framework/scheduler.h"
#include "shell/utils.h"

#include <QLabel>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

namespace vg::test {

// What the toast shows over `span` of virtual time, looked at every `step` from now on: each
// text in the order it appeared (an empty text while none is up) with how long it stayed.
inline QList<QPair<QString, int>> toastTimeline(ManualScheduler& scheduler, std::chrono::milliseconds span,
                                                std::chrono::milliseconds step = std::chrono::milliseconds(100)) {
    const auto shown = [] {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    };
    QList<QPair<QString, int>> out;
    for (auto t = std::chrono::milliseconds(0); t < span; t += step) {
        const QString now = shown();
        if (!out.isEmpty() && now == out.last().first)
            out.last().second += int(step.count());
        else
            out.append({now, int(step.count())});
        advance(scheduler, step, step);
    }
    return out;
}

} // namespace vg::test
