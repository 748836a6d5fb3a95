#pragma once

#include "games/timer_36/model/timer_data.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>

namespace vg {

// Reads "/api/timer_36_last_result" on the spin and timer server. A failed request or an
// unreadable answer throws.
class Timer36LastResultRepo {
public:
    QCoro::Task<timer36::Timer36LastResultModel> timer36LastResultApi();

private:
    NetworkApiServices m_api;
};

} // namespace vg
