#pragma once

#include "framework/registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vg::lucky12_info {

// The game's result operation for one page, called with `place` as the caller's place and
// without the initial-loading flag. Completes when the whole operation has finished.
template <class ResultViewModel>
QCoro::Task<> callResultApi(ResultViewModel& vm, QWidget* place, QString date, int offset)
{
    if constexpr (requires { vm.lucky12ResultApi(PageContext(place), date, offset); }) {
        return vm.lucky12ResultApi(PageContext(place), std::move(date), offset);
    } else {
        // The result operation is not there yet: nothing to load.
        return []() -> QCoro::Task<> { co_return; }();
    }
}

inline std::optional<QString> badgeOrNone(const std::optional<QString>& image) { return image; }
inline std::optional<QString> badgeOrNone(const QString& image)
{
    return image.isEmpty() ? std::nullopt : std::optional<QString>(image);
}

// The multiplier badge for `multiplier`, or none (1 and anything outside the table).
template <class Controller>
std::optional<QString> jackpotBadge(const Controller& c, int multiplier)
{
    if constexpr (requires { c.getJackpotForIndex(multiplier); }) {
        return badgeOrNone(c.getJackpotForIndex(multiplier));
    } else {
        for (const auto& j : c.jackpots())
            if (j.multiplier == multiplier && multiplier != 1)
                return j.image;
        return std::nullopt;
    }
}

} // namespace vg::lucky12_info
