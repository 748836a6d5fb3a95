#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace vg::triple_chance {

// One draw, the latest first in a result list. Values are kept as the server sent them;
// whoever uses one checks its type.
struct ResultTripleChance {
    QJsonValue id;
    QJsonValue gamesNo;
    QJsonValue wheel1Index;
    QJsonValue wheel1Result;
    QJsonValue wheel2Index;
    QJsonValue wheel2Result;
    QJsonValue wheel3Index;
    QJsonValue wheel3Result;
    QJsonValue jackpot; // a multiplier without a badge shows none; never a reason to fail
    QJsonValue status;
    std::optional<QString> time;
    std::optional<QString> wheel1winResult;
    std::optional<QString> wheel2winResult;
    std::optional<QString> wheel3winResult;

    // Throws AnswerFormatError for a "time" or win number present but not a text.
    static ResultTripleChance fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The answer of "/api/triple_chance/result".
struct TripleChanceResultModel {
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<int> winAmount;
    std::optional<int> firstWheelAmount;
    std::optional<int> secondWheelAmount;
    std::optional<int> thirdWheelAmount;
    std::optional<QList<ResultTripleChance>> resultTripleChance;

    // Throws AnswerFormatError for anything but an object, or a key present with another type
    // than its own (null included).
    static TripleChanceResultModel fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

// What the wheels and grids need of the latest draw, each value checked: three stop indexes
// 0..9 and the three win numbers.
struct RoundDraw {
    int wheel1Index = 0;
    int wheel2Index = 0;
    int wheel3Index = 0;
    QString wheel1win;
    QString wheel2win;
    QString wheel3win;

    // None when the answer has no draw or its latest draw lacks one of them.
    static std::optional<RoundDraw> of(const TripleChanceResultModel& answer);
};

} // namespace vg::triple_chance
