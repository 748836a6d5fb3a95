#pragma once

#include "games/lucky_card_new/model/lucky12_new_result_model.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// Fetches one page (10 rows) of draw results from "/api/luckycard/result".
class Lucky12NewResultRepository {
public:
    // `date` is "yyyy-MM-dd" or empty. Fails when the request fails or the answer is not of
    // the result answer's shape (AnswerFormatError).
    QCoro::Task<lucky_new::Lucky12NewResultModel> lucky12ResultApi(QString userId, int offset, QString date);

private:
    NetworkApiServices m_api;
};

} // namespace vg
