#pragma once

#include "games/lucky_card_new/model/lucky_new_models.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>

namespace vg {

// The terminal's Lucky Card New tickets that still await a claim
// ("/api/luckycard/unclaimd_history"). Errors of the network layer and of reading the answer
// reach the caller.
class UnclaimedRepository {
public:
    QCoro::Task<lucky_new::UnclaimedModel> unclaimedHistoryApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
