#pragma once

#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::triple_chance {

// One ticket of the bet history or of the unclaimed tickets. Values are kept as the server sent
// them; the tabs show them in their text form.
struct HistoryTriplechance {
    QJsonValue gamesNo;
    std::optional<QString> ticketId;
    std::optional<QString> ticketTime;
    std::optional<QString> drawtime;
    QJsonValue wheelNo;
    QJsonValue winNumber;
    QJsonValue totalBet;
    QJsonValue totalWin;
    QJsonValue lastId;
    QJsonValue claimStatus;
    QJsonValue status; // 0 pending, 2 lost, anything else won
    QJsonValue endAmount;

    // Throws AnswerFormatError when "ticket_id", "ticket_time" or "drawtime" is not a text.
    static HistoryTriplechance fromJson(const QJsonObject& o);
    JsonMap toJson() const;
};

// One page of the terminal's tickets.
struct TripleChanceHistoryModel {
    std::optional<bool> success;
    std::optional<QString> message;
    QJsonValue resultCount;
    std::optional<QList<HistoryTriplechance>> historyTriplechance; // present only with a list

    // Throws AnswerFormatError when the answer is not an object, "success" is not a boolean,
    // "message" not a text, "history_triplechance" not a list of objects, or a ticket unreadable.
    static TripleChanceHistoryModel fromJson(const QJsonValue& json);
    JsonMap toJson() const;
};

// One page of the terminal's winning tickets not yet claimed; the history's keys.
struct TCUnclaimedModel {
    std::optional<bool> success;
    std::optional<QString> message;
    QJsonValue resultCount;
    std::optional<QList<HistoryTriplechance>> historyTriplechance;

    // As the history's.
    static TCUnclaimedModel fromJson(const QJsonValue& json);
    JsonMap toJson() const;
};

} // namespace vg::triple_chance
