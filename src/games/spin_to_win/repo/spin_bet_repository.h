#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Posts a round's bets to "/api/spin/bet" on the spin and timer server; yields the decoded
// answer.
class SpinBetRepository {
public:
    QCoro::Task<QJsonValue> spinBetApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
