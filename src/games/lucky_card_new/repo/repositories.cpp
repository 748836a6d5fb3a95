/*
 * Sends bets and claims and fetches result pages for this game. Bets and claims hand back the
 * decoded JSON untouched, leaving its reading to the caller, while a result page is parsed into
 * its model here.
 */
#include "framework/environment.h"
#include "games/lucky_card_new/repo/claim_lucky12_new_repository.h"
#include "games/lucky_card_new/repo/lucky12_new_bet_repository.h"
#include "games/lucky_card_new/repo/lucky12_new_result_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

// `body` is the coroutine's own copy, so moving it on does not empty a map the caller still holds.
QCoro::Task<QJsonValue> Lucky12NewBetRepository::lucky12BetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/luckycard/bet")), std::move(body));
}

QCoro::Task<QJsonValue> ClaimLucky12NewRepository::claimLucky12Api(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/luckycard/claim_winning")), std::move(body));
}

QCoro::Task<lucky_new::Lucky12NewResultModel>
Lucky12NewResultRepository::lucky12ResultApi(QString userId, int offset, QString date) {
    // Every query value is percent-encoded: the date comes from a picker and the id from the
    // settings, and neither may add keys of its own.
    const QString url = apiUrl(env().gameApiUrl, QStringLiteral("/api/luckycard/result"),
                               {{QStringLiteral("user_id"), userId},
                                {QStringLiteral("limit"), QStringLiteral("10")},
                                {QStringLiteral("offset"), QString::number(offset)},
                                {QStringLiteral("date"), date}});
    // Parsing starts only once the request has succeeded; a failed one throws here and no model is
    // built.
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    co_return lucky_new::Lucky12NewResultModel::fromJson(answer);
}

} // namespace vg
