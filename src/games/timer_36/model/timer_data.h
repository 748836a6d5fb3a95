#pragma once

#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vg::timer36 {

// One result of the last-result answer. Every key is optional; a value of another type than
// its own makes the answer unreadable (AnswerFormatError).
struct TimerData {
    std::optional<int> id;
    std::optional<int> gameId;
    std::optional<int> gamesNo; // the next bets go out with this plus 1
    std::optional<int> number;  // the winning number
    std::optional<int> index;   // the winning wheel index 0..36
    std::optional<int> status;
    std::optional<QString> time;

    static TimerData fromJson(const QJsonObject& o);
    JsonMap toJson() const;
};

// The last-result answer.
struct Timer36LastResultModel {
    std::optional<QString> message;
    std::optional<bool> success;
    std::optional<QList<TimerData>> data; // none when the answer had no list

    // Throws AnswerFormatError for an answer that is not an object or holds a wrong type.
    static Timer36LastResultModel fromJson(const QJsonValue& answer);
    JsonMap toJson() const;
};

} // namespace vg::timer36
