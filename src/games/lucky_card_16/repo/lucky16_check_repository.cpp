/*
 * Builds the ticket check's address from the environment's Lucky 16 base URL and moves the body
 * into the request.
 */
#include "games/lucky_card_16/repo/lucky16_check_repository.h"

#include "framework/environment.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> Lucky16CheckRepository::lucky16CheckApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/lucky16/check-ticket")), std::move(body));
}

} // namespace vg
