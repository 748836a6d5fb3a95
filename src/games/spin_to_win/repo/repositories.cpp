/*
 * Three coroutines that call the spin server: one posts bets and yields the raw decoded answer,
 * the other two fetch results or history and yield typed models. Parameters are taken by value, so
 * they live in the coroutine's frame across the wait.
 */
#include "framework/environment.h"
#include "games/spin_to_win/repo/spin_bet_repository.h"
#include "games/spin_to_win/repo/spin_history_repository.h"
#include "games/spin_to_win/repo/spin_result_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<QJsonValue> SpinBetRepository::spinBetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().spinApiUrl, QStringLiteral("/api/spin/bet")),
                                                std::move(body));
}

// The user id is percent-encoded: it can never add query keys of its own.
QCoro::Task<spin::SpinResultModel> SpinResultRepository::spinResultApi(QString userId) {
    const QString url =
        apiUrl(env().spinApiUrl, QStringLiteral("/api/spin/result"), {{QStringLiteral("user_id"), userId}});
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    // Parsing happens inside the task, so an unreadable answer throws at the caller's co_await,
    // just as a failed request does.
    co_return spin::SpinResultModel::fromJson(answer);
}

QCoro::Task<spin::SpinHistoryModel> SpinHistoryRepository::spinHistoryApi(QString userId) {
    const QString url =
        apiUrl(env().spinApiUrl, QStringLiteral("/api/spin/bet_history"),
               {{QStringLiteral("limit"), QStringLiteral("10")}, {QStringLiteral("user_id"), userId}});
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    co_return spin::SpinHistoryModel::fromJson(answer);
}

} // namespace vg
