#pragma once

#include <QJsonValue>

namespace vg::lucky16 {

// One draw, the latest first in a result list; every value as the server sent it.
struct Result16 {
    QJsonValue id;
    QJsonValue periodNo;
    QJsonValue winNumber;
    QJsonValue cardIndex;
    QJsonValue colorIndex;
    QJsonValue jackpot;
    QJsonValue status;
    QJsonValue time;
};

} // namespace vg::lucky16
