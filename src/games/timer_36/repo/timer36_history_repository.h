#pragma once

#include "games/timer_36/model/timer36_history_model.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// The signed-in user's last five Timer 36 bets from the spin and timer server. Errors of the
// network layer and of reading the answer reach the caller.
class Timer36GHRepository {
public:
    // GET "/api/timer_36_bet_history?limit=5&user_id=<id>".
    QCoro::Task<timer36::Timer36GHModel> timer36GHApi(QString userId);

private:
    NetworkApiServices m_api;
};

} // namespace vg
