#include "framework/environment.h"
#include "games/timer_36/repo/timer36_bet_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> Timer36BetRepository::timer36BetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().spinApiUrl, QStringLiteral("/api/timer_36_bet")),
                                                std::move(body));
}

} // namespace vg
