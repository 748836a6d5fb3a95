#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vg::spin {

// The results answer; its items are the draws, the latest first.
struct SpinResultModel {
    struct Data {
        std::optional<int> id;
        std::optional<int> periodNo;
        std::optional<int> winNumber; // 0 to 9
        std::optional<int> winIndex;  // the wheel segment it stops at
        std::optional<int> jackpot;
    };

    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<int> winAmount;
    std::optional<QList<Data>> data; // present only when the answer had a list
};

} // namespace vg::spin
