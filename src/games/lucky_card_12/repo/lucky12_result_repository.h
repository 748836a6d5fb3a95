#pragma once

#include "games/lucky_card_12/model/result16.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// Fetches one page (10 rows) of draw results from "/api/lucky12/result".
class Lucky12ResultRepository {
public:
    // `date` is "yyyy-MM-dd" or empty. Fails when the request fails or the answer is not of
    // the result answer's shape (AnswerFormatError).
    QCoro::Task<lucky12::Lucky12ResultModel> lucky12ResultApi(QString userId, int offset, QString date);

private:
    NetworkApiServices m_api;
};

} // namespace vg
