#pragma once

#include <QJsonValue>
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
    QJsonValue jackpot;
    QJsonValue status;
    std::optional<QString> time;
    std::optional<QString> wheel1winResult;
    std::optional<QString> wheel2winResult;
    std::optional<QString> wheel3winResult;
};

} // namespace vg::triple_chance
