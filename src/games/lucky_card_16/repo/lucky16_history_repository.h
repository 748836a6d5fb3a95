#pragma once

#include "games/lucky_card_16/model/lucky16_history_model.h"
#include "games/lucky_card_16/model/report_history_model.h"
#include "games/lucky_card_16/model/today_result_model.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>

namespace vg {

// The Lucky 16 server's info requests: the last 50 tickets, today's draws, the report over a
// date range and one ticket's bets. Errors of the network layer and of reading the answer
// reach the caller.
class Lucky16HistoryRepository {
public:
    // GET "/api/lucky16/bet_history?limit=50&user_id=<id>".
    QCoro::Task<lucky16::Lucky16HistoryModel> lucky16HistoryApi(QString userId);
    // GET "/api/lucky16/today_result".
    QCoro::Task<lucky16::TodayResultDataModel> lucky16TodayResultApi();
    // POST of {"user_id", "start_date", "end_date"} to "/api/user-bets".
    QCoro::Task<lucky16::ReportDetailsModel> lucky16GameReportApi(JsonMap body);
    // POST of {"ticket_id"} to "/api/gameticket_detail"; the decoded answer.
    QCoro::Task<QJsonValue> lucky16HistoryPreviewApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
