#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vg::spin {

// The player's bet history.
struct SpinHistoryModel {
    struct Data {
        std::optional<int> periodNo;
        std::optional<int> amount;
        std::optional<int> winAmount;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<int> resultCount;
    std::optional<QList<Data>> data;
};

} // namespace vg::spin
