#include "framework/environment.h"
#include "games/lucky_card_12/repo/claim_lucky12_repository.h"
#include "games/lucky_card_12/repo/lucky12_bet_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> Lucky12BetRepository::lucky12BetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().gameApiUrl, QStringLiteral("/api/lucky12/bet")),
                                                std::move(body));
}

QCoro::Task<QJsonValue> ClaimLucky12Repository::claimLucky12Api(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/claim_winning")), std::move(body));
}

} // namespace vg
