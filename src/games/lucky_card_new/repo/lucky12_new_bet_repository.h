#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Posts a round's bets to "/api/luckycard/bet"; yields the decoded answer.
class Lucky12NewBetRepository {
public:
    QCoro::Task<QJsonValue> lucky12BetApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
