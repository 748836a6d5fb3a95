#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Posts a round's bet book to "/api/triple_chance/bet"; yields the decoded answer.
class TripleChanceBetRepository {
public:
    QCoro::Task<QJsonValue> tripleChanceBetApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
