#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Posts a ticket check to "/api/lucky16/check-ticket" on the Lucky 16 server; yields the decoded answer.
class Lucky16CheckRepository {
public:
    QCoro::Task<QJsonValue> lucky16CheckApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
