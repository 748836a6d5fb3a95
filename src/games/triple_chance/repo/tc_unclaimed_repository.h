#pragma once

#include "games/triple_chance/model/triple_chance_history_model.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"

#include <QCoro/QCoroTask>

namespace vg {

// The terminal's winning Triple Chance tickets not yet claimed
// ("/api/triplechance_uncailm_history", spelt as the server has it). Errors of the network
// layer and of reading the answer reach the caller.
class TcUnclaimedRepository {
public:
    QCoro::Task<triple_chance::TCUnclaimedModel> unclaimedTCHistoryApi(JsonMap body);

private:
    NetworkApiServices m_api;
};

} // namespace vg
