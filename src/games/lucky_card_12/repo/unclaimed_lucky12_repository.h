#pragma once

#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>

namespace vg {

// The terminal's tickets that still await a claim ("/api/lucky12/unclaimd_history").
// Errors of the network layer and of reading the answer reach the caller.
class UnclaimedLucky12Repository {
public:
    QCoro::Task<lucky12::UnclaimedLucky12Model> unclaimedLuckyHistoryApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
