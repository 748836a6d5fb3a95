/*
 * Supports the info tabs with lenient number reading and an already finished task.
 */
#include "games/common/info/card_info_tabs.h"

namespace vg::info {

std::optional<double> asNumber(const QJsonValue& v) {
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        bool ok = false;
        // " 7 " gives 7; "7a" or blank text leaves ok false.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

QCoro::Task<> nothingToLoad() {
    co_return;
}

} // namespace vg::info
