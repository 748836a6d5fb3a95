/*
 * Posts the login fields to the game server and yields its raw JSON answer.
 */
#pragma once

#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

class AuthRepository {
public:
    QCoro::Task<QJsonValue> loginApi(JsonMap data);

private:
    NetworkApiServices m_api;
};

} // namespace vg
