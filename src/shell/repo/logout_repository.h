/*
 * Posts the logout fields to the game server and yields its raw JSON answer.
 */
#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

class LogoutRepository {
public:
    QCoro::Task<QJsonValue> logoutApi(JsonMap data);

private:
    NetworkApiServices m_api;
};

} // namespace vg
