#pragma once

#include "games/lucky_card_16/model/result16.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// The latest draws from "/api/lucky16/result" on the Lucky 16 server.
class Lucky16ResultRepository {
public:
    // Throws the network's errors, and AnswerFormatError for an answer that cannot be read.
    QCoro::Task<lucky16::Lucky16ResultModel> lucky16ResultApi(QString userId);

private:
    NetworkApiServices m_api;
};

} // namespace vg
