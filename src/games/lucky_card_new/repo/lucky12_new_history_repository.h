#pragma once

#include "games/lucky_card_new/model/lucky_new_models.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// The terminal's Lucky Card New bet history ("/api/luckycard/bet_history") and its report
// ("/api/luckycard/user-bets"). Errors of the network layer and of reading the answer reach
// the caller.
class Lucky12NewHistoryRepository {
public:
    QCoro::Task<lucky_new::Lucky12NewHistoryModel> lucky12NewHistoryApi(QString userId, int offset,
                                                                        QString fromDate, QString toDate);
    QCoro::Task<lucky_new::ReportDetailsNewModel> lucky12ReportHistoryApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
