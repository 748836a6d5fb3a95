/*
 * Posts bets and ticket checks to the Lucky 16 server. Each body is moved into its request and the
 * decoded answer passed on uninterpreted, so the caller decides whether it means success.
 */
#include "framework/environment.h"
#include "games/lucky_card_16/repo/lucky16_bet_repository.h"
#include "games/lucky_card_16/repo/lucky16_check_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> Lucky16BetRepository::lucky16BetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/lucky16/bet")), std::move(body));
}

QCoro::Task<QJsonValue> Lucky16CheckRepository::lucky16CheckApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/lucky16/check-ticket")), std::move(body));
}

} // namespace vg
