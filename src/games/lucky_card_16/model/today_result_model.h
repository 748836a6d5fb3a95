#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky16 {

// Today's draws.
struct TodayResultDataModel {
    struct Data {
        std::optional<int> id;
        std::optional<int> periodNo;
        std::optional<int> winNumber; // the winning card's id, 1 to 16
        std::optional<int> cardIndex;
        std::optional<int> colorIndex;
        std::optional<int> jackpot; // 1 for none
        std::optional<int> status;
        std::optional<QString> time;
    };

    std::optional<bool> status;
    std::optional<QString> message;
    std::optional<QList<Data>> data;
};

} // namespace vg::lucky16
