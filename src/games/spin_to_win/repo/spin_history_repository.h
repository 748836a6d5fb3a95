#pragma once

#include "games/spin_to_win/model/spin_history_model.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// Reads "/api/spin/bet_history?limit=10&user_id=<id>" on the spin and timer server. A failed
// request or an unreadable answer throws.
class SpinHistoryRepository {
public:
    QCoro::Task<spin::SpinHistoryModel> spinHistoryApi(QString userId);

private:
    NetworkApiServices m_api;
};

} // namespace vg
