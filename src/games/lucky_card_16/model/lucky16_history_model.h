#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky16 {

// The operator's last tickets.
struct Lucky16HistoryModel {
    struct Data {
        QJsonValue periodNo;
        QJsonValue amount;
        QJsonValue winAmount;
        QJsonValue ticketId; // sent back unchanged by the ticket preview
    };

    std::optional<QString> message;
    std::optional<bool> success;
    QJsonValue resultCount;
    std::optional<QList<Data>> data; // present only when the answer had a list
};

} // namespace vg::lucky16
