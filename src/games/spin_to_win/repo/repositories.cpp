#include "framework/environment.h"
#include "games/spin_to_win/repo/spin_bet_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> SpinBetRepository::spinBetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().spinApiUrl, QStringLiteral("/api/spin/bet")),
                                                std::move(body));
}

} // namespace vg
