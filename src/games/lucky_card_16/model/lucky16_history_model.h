#pragma once

#include "helper/network/json_map.h"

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

        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    QJsonValue resultCount;
    std::optional<QList<Data>> data; // present only when the answer had a list

    // Throws AnswerFormatError when the answer is not an object, "message" is not a text,
    // "success" not a boolean or "data" not a list of objects.
    static Lucky16HistoryModel fromJson(const QJsonValue& json);
    // The same keys in the same order; without a list, no "data".
    JsonMap toJson() const;
};

} // namespace vg::lucky16
