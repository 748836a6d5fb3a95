#pragma once

#include "games/triple_chance/model/tc_report_details_model.h"
#include "games/triple_chance/model/triple_chance_history_model.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// The terminal's Triple Chance bet history ("/api/triple_chance/bet_history") and its report
// ("/api/triple_chance/user-bets"). Errors of the network layer and of reading the answer
// reach the caller.
class TripleChanceHistoryRepository {
public:
    QCoro::Task<triple_chance::TripleChanceHistoryModel>
    tripleChanceHistoryApi(QString userId, int offset, QString fromDate, QString toDate);
    QCoro::Task<triple_chance::TcReportDetailsModel> tcReportHistoryApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
