/*
 * Fetches the bet history, the report and the unclaimed tickets, and turns each answer into its
 * model. Every call waits for the network first and parses afterwards, so an error from either
 * step travels through the returned task to whoever awaits it.
 */
#include "framework/environment.h"
#include "games/common/info/info_requests.h"
#include "games/lucky_card_new/repo/lucky12_new_history_repository.h"
#include "games/lucky_card_new/repo/unclaimed_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

// The arguments are taken by value so that the coroutine holds its own copies; references could
// dangle if the caller returned during the wait.
QCoro::Task<lucky_new::Lucky12NewHistoryModel>
Lucky12NewHistoryRepository::lucky12NewHistoryApi(QString userId, int offset, QString fromDate,
                                                  QString toDate) {
    const QJsonValue answer = co_await m_api.getGetApiResponse(
        info::betHistoryUrl(QStringLiteral("/api/luckycard/bet_history"), userId, offset, fromDate, toDate));
    co_return lucky_new::Lucky12NewHistoryModel::fromJson(answer);
}

QCoro::Task<lucky_new::ReportDetailsNewModel> Lucky12NewHistoryRepository::lucky12ReportHistoryApi(JsonMap body) {
    const QJsonValue answer = co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/luckycard/user-bets")), std::move(body));
    co_return lucky_new::ReportDetailsNewModel::fromJson(answer);
}

QCoro::Task<lucky_new::UnclaimedModel> UnclaimedRepository::unclaimedHistoryApi(JsonMap body) {
    const QJsonValue answer = co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/luckycard/unclaimd_history")), std::move(body));
    co_return lucky_new::UnclaimedModel::fromJson(answer);
}

} // namespace vg
