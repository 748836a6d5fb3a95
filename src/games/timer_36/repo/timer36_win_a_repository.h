#pragma once

#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>

namespace vg {

// Reads "/api/timer_36_win_amount" for a user on the spin and timer server; yields the decoded
// answer.
class Timer36WinARepository {
public:
    QCoro::Task<QJsonValue> timer36WinAApi(QString userId);

private:
    NetworkApiServices m_api;
};

} // namespace vg
