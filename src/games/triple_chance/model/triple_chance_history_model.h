#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::triple_chance {

// One ticket of the bet history or of the unclaimed tickets.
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
};

// One page of the terminal's tickets.
struct TripleChanceHistoryModel {
    std::optional<bool> success;
    std::optional<QString> message;
    QJsonValue resultCount;
    std::optional<QList<HistoryTriplechance>> historyTriplechance; // present only with a list
};

// One page of the terminal's winning tickets not yet claimed; the history's keys.
struct TCUnclaimedModel {
    std::optional<bool> success;
    std::optional<QString> message;
    QJsonValue resultCount;
    std::optional<QList<HistoryTriplechance>> historyTriplechance;
};

} // namespace vg::triple_chance
