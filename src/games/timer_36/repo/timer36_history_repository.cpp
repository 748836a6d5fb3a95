#include "games/timer_36/repo/timer36_history_repository.h"

#include "framework/environment.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<timer36::Timer36GHModel> Timer36GHRepository::timer36GHApi(QString userId) {
    // The id is percent-encoded: it can never add query keys of its own.
    const QString url =
        apiUrl(env().spinApiUrl, QStringLiteral("/api/timer_36_bet_history"),
               {{QStringLiteral("limit"), QStringLiteral("5")}, {QStringLiteral("user_id"), userId}});
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    co_return timer36::Timer36GHModel::fromJson(answer);
}

} // namespace vg
