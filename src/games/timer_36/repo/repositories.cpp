/*
 * Makes the Timer 36 requests for placing bets, the last result and the win amount, all against
 * env().spinApiUrl. Nothing is caught here, so a failure surfaces at the caller's co_await.
 */
#include "framework/environment.h"
#include "games/timer_36/repo/timer36_bet_repository.h"
#include "games/timer_36/repo/timer36_last_result_repo.h"
#include "games/timer_36/repo/timer36_win_a_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> Timer36BetRepository::timer36BetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().spinApiUrl, QStringLiteral("/api/timer_36_bet")),
                                                std::move(body));
}

QCoro::Task<timer36::Timer36LastResultModel> Timer36LastResultRepo::timer36LastResultApi() {
    const QJsonValue answer = co_await m_api.getGetApiResponse(
        apiUrl(env().spinApiUrl, QStringLiteral("/api/timer_36_last_result")));
    // The answer is parsed before the task yields, so a wrong type throws to the awaiting caller
    // just as a failed request does.
    co_return timer36::Timer36LastResultModel::fromJson(answer);
}

QCoro::Task<QJsonValue> Timer36WinARepository::timer36WinAApi(QString userId) {
    const QList<std::pair<QString, QString>> query{{QStringLiteral("user_id"), userId}};
    const QString url = apiUrl(env().spinApiUrl, QStringLiteral("/api/timer_36_win_amount"), query);
    co_return co_await m_api.getGetApiResponse(url);
}

} // namespace vg
