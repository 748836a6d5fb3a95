#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Posts a round's bets to "/api/lucky16/bet" on the Lucky 16 server; yields the decoded answer.
class Lucky16BetRepository {
public:
    QCoro::Task<QJsonValue> lucky16BetApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
