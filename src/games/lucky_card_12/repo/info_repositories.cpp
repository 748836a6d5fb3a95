/*
 * Sends the info dialog's three requests and turns each answer into its model: the bet history
 * goes out as a GET, the report and the unclaimed tickets as POSTs with a body made by the caller.
 * Each method awaits the network and then parses, so an exception from either step comes out where
 * the task is awaited.
 */
#include "framework/environment.h"
#include "games/common/info/info_requests.h"
#include "games/lucky_card_12/repo/lucky12_history_repository.h"
#include "games/lucky_card_12/repo/unclaimed_lucky12_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<lucky12::Lucky12HistoryModel>
Lucky12HistoryRepository::lucky12HistoryApi(QString userId, int offset, QString fromDate, QString toDate) {
    // The strings are by-value parameters, so the coroutine frame owns them across this
    // suspension.
    const QJsonValue answer = co_await m_api.getGetApiResponse(
        info::betHistoryUrl(QStringLiteral("/api/lucky12/bet_history"), userId, offset, fromDate, toDate));
    co_return lucky12::Lucky12HistoryModel::fromJson(answer);
}

QCoro::Task<lucky16::ReportDetailsModel> Lucky12HistoryRepository::lucky12ReportHistoryApi(JsonMap body) {
    const QJsonValue answer = co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/user-bets")), std::move(body));
    co_return lucky16::ReportDetailsModel::fromJson(answer);
}

QCoro::Task<lucky12::UnclaimedLucky12Model>
UnclaimedLucky12Repository::unclaimedLuckyHistoryApi(JsonMap body) {
    const QJsonValue answer = co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/lucky12/unclaimd_history")), std::move(body));
    co_return lucky12::UnclaimedLucky12Model::fromJson(answer);
}

} // namespace vg
