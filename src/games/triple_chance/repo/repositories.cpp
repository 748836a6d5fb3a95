#include "framework/environment.h"
#include "games/triple_chance/repo/claim_tc_repository.h"
#include "games/triple_chance/repo/triple_chance_bet_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> TripleChanceBetRepository::tripleChanceBetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/triple_chance/bet")), std::move(body));
}

QCoro::Task<QJsonValue> ClaimTCRepository::claimTcApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/triplechance/claim_winning")), std::move(body));
}

} // namespace vg
