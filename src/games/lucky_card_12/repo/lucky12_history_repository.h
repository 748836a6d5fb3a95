#pragma once

#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_16/model/report_history_model.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// The terminal's bet history ("/api/lucky12/bet_history") and its report ("/api/user-bets").
// Errors of the network layer and of reading the answer reach the caller.
class Lucky12HistoryRepository {
public:
    static constexpr int pageSize = 10;

    QCoro::Task<lucky12::Lucky12HistoryModel> lucky12HistoryApi(QString userId, int offset, QString fromDate,
                                                                QString toDate);
    QCoro::Task<lucky16::ReportDetailsModel> lucky12ReportHistoryApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
