#pragma once

#include "helper/network/json_map.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::timer36 {

// The signed-in user's last bets on the spin and timer server.
struct Timer36GHModel {
    // One bet; every key may be missing. The stake and the win come as texts in this answer.
    struct Data {
        std::optional<int> gamesNo;
        std::optional<int> number;
        std::optional<QString> gameId;
        std::optional<QString> amount;
        std::optional<QString> winAmount;

        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<int> resultCount;
    std::optional<QList<Data>> data; // present only when the answer had a list

    // Throws AnswerFormatError when the answer is not an object or a key holds another type
    // than the one above ("data" a list of objects).
    static Timer36GHModel fromJson(const QJsonValue& json);
    // The same keys; without a list, no "data".
    JsonMap toJson() const;
};

} // namespace vg::timer36
