#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Posts a winnings claim to "/api/luckycard/claim_winning"; yields the decoded answer.
class ClaimLucky12NewRepository {
public:
    QCoro::Task<QJsonValue> claimLucky12Api(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
