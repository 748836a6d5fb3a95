#pragma once

#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky12 {

// One page of the terminal's bets. Shown values are kept as the server sent them.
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

        // Throws AnswerFormatError when a text field holds another type.
        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<qint64> resultCount;
    std::optional<QList<Data>> data; // present only when the answer had a list

    // Throws AnswerFormatError when the answer is not an object or a key has the wrong type.
    static Lucky12HistoryModel fromJson(const QJsonValue& json);
    JsonMap toJson() const;
};

} // namespace vg::lucky12
