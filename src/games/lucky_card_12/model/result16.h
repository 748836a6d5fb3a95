#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace vg::lucky12 {

// One draw of a result page, newest first in the list. Values are kept as the server sent
// them; whoever uses one checks its type.
struct Result16 {
    QJsonValue id;
    QJsonValue periodNo;
    QJsonValue winNumber;  // id of the winning card
    QJsonValue cardIndex;  // first wheel's stop index
    QJsonValue colorIndex; // second wheel's stop index
    QJsonValue jackpot;
    QJsonValue status;
    std::optional<QString> time;
};

} // namespace vg::lucky12
