#include "framework/environment.h"
#include "games/lucky_card_12/repo/lucky12_history_repository.h"
#include "games/lucky_card_12/repo/unclaimed_lucky12_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

QCoro::Task<lucky12::Lucky12HistoryModel>
Lucky12HistoryRepository::lucky12HistoryApi(QString userId, int offset, QString fromDate, QString toDate) {
    // Every value is percent-encoded: a date or id can never add query keys of its own.
    const QString url = apiUrl(env().gameApiUrl, QStringLiteral("/api/lucky12/bet_history"),
                               {{QStringLiteral("user_id"), userId},
                                {QStringLiteral("limit"), QString::number(pageSize)},
                                {QStringLiteral("offset"), QString::number(offset)},
                                {QStringLiteral("from_date"), fromDate},
                                {QStringLiteral("to_date"), toDate}});
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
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
