#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky12 {

// One page of tickets that still await a claim.
struct UnclaimedLucky12Model {
    struct Data {
        std::optional<double> periodNo;
        std::optional<double> totalBetAmount;
        std::optional<double> totalWinAmount;
        std::optional<double> endAmount;
        std::optional<QString> ticketId;
        std::optional<double> status; // 0 pending, 2 lost, anything else won
        std::optional<double> winNumber;
        std::optional<QString> drawtime;
        std::optional<QString> ticketTime;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    QJsonValue resultCount;
    std::optional<QList<Data>> data;
};

} // namespace vg::lucky12
