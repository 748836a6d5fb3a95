/*
 * Fetches the operator's info from the Lucky 16 server. Three of the requests wait for the answer
 * and then parse it into a model, so a parse error surfaces where the caller awaits the task; the
 * ticket preview hands its answer on unparsed.
 */
#include "games/lucky_card_16/repo/lucky16_history_repository.h"

#include "framework/environment.h"
#include "helper/network/url_builder.h"

namespace vg {

// The id is taken by value, so the coroutine owns its copy. The request runs on m_api: keep the
// repository alive until the task has finished.
QCoro::Task<lucky16::Lucky16HistoryModel> Lucky16HistoryRepository::lucky16HistoryApi(QString userId) {
    // The id is percent-encoded: it can never add query keys of its own.
    QList<std::pair<QString, QString>> query;
    query.append({QStringLiteral("limit"), QStringLiteral("50")});
    query.append({QStringLiteral("user_id"), userId});
    const QString url = apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/lucky16/bet_history"), query);
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    co_return lucky16::Lucky16HistoryModel::fromJson(answer);
}

QCoro::Task<lucky16::TodayResultDataModel> Lucky16HistoryRepository::lucky16TodayResultApi() {
    const QJsonValue answer = co_await m_api.getGetApiResponse(
        apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/lucky16/today_result")));
    co_return lucky16::TodayResultDataModel::fromJson(answer);
}

QCoro::Task<lucky16::ReportDetailsModel> Lucky16HistoryRepository::lucky16GameReportApi(JsonMap body) {
    const QJsonValue answer = co_await m_api.getPostApiResponse(
        apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/user-bets")), std::move(body));
    co_return lucky16::ReportDetailsModel::fromJson(answer);
}

QCoro::Task<QJsonValue> Lucky16HistoryRepository::lucky16HistoryPreviewApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().lucky16ApiUrl, QStringLiteral("/api/gameticket_detail")), std::move(body));
}

} // namespace vg
