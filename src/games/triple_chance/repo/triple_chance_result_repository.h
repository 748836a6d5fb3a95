#pragma once

#include "games/triple_chance/model/result_triple_chance.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// Fetches one page (10 draws) of results from "/api/triple_chance/result".
class TripleChanceResultRepository {
public:
    // `date` is "yyyy-MM-dd" or empty. Fails when the request fails or the answer is not of
    // the result answer's shape (AnswerFormatError).
    QCoro::Task<triple_chance::TripleChanceResultModel> tripleChanceResultApi(QString userId, int offset,
                                                                              QString date);

private:
    NetworkApiServices m_api;
};

} // namespace vg
