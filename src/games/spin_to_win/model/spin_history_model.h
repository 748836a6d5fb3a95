#pragma once

#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::spin {

// The player's bet history. Every key is optional; a value of another type than its own makes
// the whole answer unreadable (AnswerFormatError).
struct SpinHistoryModel {
    struct Data {
        std::optional<int> periodNo;
        std::optional<int> amount;
        std::optional<int> winAmount;

        static Data fromJson(const QJsonObject& o);
        JsonMap toJson() const;
    };

    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<int> resultCount;
    std::optional<QList<Data>> data; // present only when the answer had a list

    static SpinHistoryModel fromJson(const QJsonValue& answer);
    // The same keys in the same order; without a list, no "data".
    JsonMap toJson() const;
};

} // namespace vg::spin
