#pragma once

#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::spin {

// The results answer; its items are the draws, the latest first. Every key is optional; a value
// of another type than its own makes the whole answer unreadable (AnswerFormatError).
struct SpinResultModel {
    struct Data {
        std::optional<int> id;
        std::optional<int> periodNo;
        std::optional<int> winNumber; // 0 to 9
        std::optional<int> winIndex;  // the wheel segment it stops at
        std::optional<int> jackpot;

        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<int> winAmount;
    std::optional<QList<Data>> data; // present only when the answer had a list

    static SpinResultModel fromJson(const QJsonValue& answer);
    // The same keys in the same order; without a list, no "data".
    JsonMap toJson() const;
};

} // namespace vg::spin
