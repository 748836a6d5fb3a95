#pragma once

#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky12 {

// One page of tickets that still await a claim. The numbers are kept as the server sent them,
// since the tab shows them in their own text form.
struct UnclaimedLucky12Model {
    struct Data {
        QJsonValue periodNo;
        QJsonValue totalBetAmount;
        QJsonValue totalWinAmount;
        QJsonValue endAmount;
        std::optional<QString> ticketId;
        QJsonValue status; // 0 pending, 2 lost, anything else won
        QJsonValue winNumber;
        std::optional<QString> drawtime;
        std::optional<QString> ticketTime;

        // Throws AnswerFormatError when a text field holds another type.
        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    QJsonValue resultCount;
    std::optional<QList<Data>> data;

    // Throws AnswerFormatError when the answer is not an object, "message" is not a text,
    // "success" not a boolean, "data" not a list of objects, or a row's text field not a text.
    static UnclaimedLucky12Model fromJson(const QJsonValue& json);
    JsonMap toJson() const;
};

} // namespace vg::lucky12
