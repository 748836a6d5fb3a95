#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Posts a winnings claim to "/api/triplechance/claim_winning"; yields the decoded answer.
class ClaimTCRepository {
public:
    QCoro::Task<QJsonValue> claimTcApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
