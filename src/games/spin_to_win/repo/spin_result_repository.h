#pragma once

#include "games/spin_to_win/model/spin_result_model.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// Reads "/api/spin/result?user_id=<id>" on the spin and timer server. A failed request or an
// unreadable answer throws.
class SpinResultRepository {
public:
    QCoro::Task<spin::SpinResultModel> spinResultApi(QString userId);

private:
    NetworkApiServices m_api;
};

} // namespace vg
