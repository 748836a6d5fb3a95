/*
 * Sends a bet, a claim and a request for draw results to the game server. The first two pass the
 * JSON answer on unread, so judging whether it was accepted is left to the caller; only the result
 * request parses its answer into a model, which can throw after the network call has succeeded.
 */
#include "framework/environment.h"
#include "games/lucky_card_12/repo/claim_lucky12_repository.h"
#include "games/lucky_card_12/repo/lucky12_bet_repository.h"
#include "games/lucky_card_12/repo/lucky12_result_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

// The body is taken by value and moved on, so the caller's map need not outlive the call.
QCoro::Task<QJsonValue> Lucky12BetRepository::lucky12BetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().gameApiUrl, QStringLiteral("/api/lucky12/bet")),
                                                std::move(body));
}

QCoro::Task<QJsonValue> ClaimLucky12Repository::claimLucky12Api(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/claim_winning")), std::move(body));
}

QCoro::Task<lucky12::Lucky12ResultModel> Lucky12ResultRepository::lucky12ResultApi(QString userId, int offset,
                                                                                   QString date) {
    // Every query value is percent-encoded: the date comes from a picker and the id from the
    // settings, and neither may add keys of its own.
    const QString url = apiUrl(env().gameApiUrl, QStringLiteral("/api/lucky12/result"),
                               {{QStringLiteral("user_id"), userId},
                                {QStringLiteral("limit"), QStringLiteral("10")},
                                {QStringLiteral("offset"), QString::number(offset)},
                                {QStringLiteral("date"), date}});
    // The page size is fixed at 10 in the query above; the caller moves through the results with
    // offset alone.
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    co_return lucky12::Lucky12ResultModel::fromJson(answer);
}

} // namespace vg
