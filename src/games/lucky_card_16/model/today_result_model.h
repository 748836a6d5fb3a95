#pragma once

#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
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

        // Throws AnswerFormatError when a number is not an integer or "time" is not a text.
        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<bool> status;
    std::optional<QString> message;
    std::optional<QList<Data>> data;

    // Throws AnswerFormatError when the answer is not an object or a key has the wrong type.
    static TodayResultDataModel fromJson(const QJsonValue& json);
    // The same keys in the same order; without a list, no "data".
    JsonMap toJson() const;
};

} // namespace vg::lucky16
