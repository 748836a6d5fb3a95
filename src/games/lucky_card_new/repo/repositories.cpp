#include "framework/environment.h"
#include "games/lucky_card_new/repo/claim_lucky12_new_repository.h"
#include "games/lucky_card_new/repo/lucky12_new_bet_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> Lucky12NewBetRepository::lucky12BetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/luckycard/bet")), std::move(body));
}

QCoro::Task<QJsonValue> ClaimLucky12NewRepository::claimLucky12Api(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/luckycard/claim_winning")), std::move(body));
}

} // namespace vg
