#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky12 {

// One page of the terminal's bets.
struct Lucky12HistoryModel {
    struct Data {
        QJsonValue periodNo;
        QJsonValue amount;
        QJsonValue winAmount;
        QJsonValue endAmount;
        std::optional<QString> ticketId;
        QJsonValue status;
        QJsonValue winNumber;
        std::optional<QString> drawtime;
        std::optional<QString> ticketTime;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<int> resultCount;
    std::optional<QList<Data>> data; // present only when the answer had a list
};

} // namespace vg::lucky12
