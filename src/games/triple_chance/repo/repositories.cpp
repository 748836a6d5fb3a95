/*
 * Carries out the Triple Chance network calls, from placing a bet to reading results, history,
 * report and unclaimed tickets. Each call is a coroutine that sends one request and waits for its
 * answer. Bet and claim hand back the decoded JSON as it came, while the others turn it into a
 * model, so a malformed answer reaches the caller as an exception when the task is awaited.
 */
#include "framework/environment.h"
#include "games/common/info/info_requests.h"
#include "games/triple_chance/repo/claim_tc_repository.h"
#include "games/triple_chance/repo/tc_unclaimed_repository.h"
#include "games/triple_chance/repo/triple_chance_bet_repository.h"
#include "games/triple_chance/repo/triple_chance_history_repository.h"
#include "games/triple_chance/repo/triple_chance_result_repository.h"
#include "helper/network/url_builder.h"

namespace vg {

// The body is taken by value and moved on, because a reference parameter could dangle once the
// coroutine is suspended. The coroutine also uses m_api, so the repository must outlive the task.
QCoro::Task<QJsonValue> TripleChanceBetRepository::tripleChanceBetApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/triple_chance/bet")), std::move(body));
}

QCoro::Task<QJsonValue> ClaimTCRepository::claimTcApi(JsonMap body) {
    co_return co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/triplechance/claim_winning")), std::move(body));
}

// The limit is fixed at 10, so a caller moves through the draws by changing `offset` alone. An
// empty `date` is still handed to the URL builder, not left out here.
QCoro::Task<triple_chance::TripleChanceResultModel>
TripleChanceResultRepository::tripleChanceResultApi(QString userId, int offset, QString date) {
    // Every query value is percent-encoded: the date comes from a picker and the id from the
    // settings, and neither may add keys of its own.
    const QString url = apiUrl(env().gameApiUrl, QStringLiteral("/api/triple_chance/result"),
                               {{QStringLiteral("user_id"), userId},
                                {QStringLiteral("limit"), QStringLiteral("10")},
                                {QStringLiteral("offset"), QString::number(offset)},
                                {QStringLiteral("date"), date}});
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    co_return triple_chance::TripleChanceResultModel::fromJson(answer);
}

QCoro::Task<triple_chance::TripleChanceHistoryModel>
TripleChanceHistoryRepository::tripleChanceHistoryApi(QString userId, int offset, QString fromDate,
                                                      QString toDate) {
    const QJsonValue answer = co_await m_api.getGetApiResponse(info::betHistoryUrl(
        QStringLiteral("/api/triple_chance/bet_history"), userId, offset, fromDate, toDate));
    co_return triple_chance::TripleChanceHistoryModel::fromJson(answer);
}

// What to report on travels in the body, which the caller fills. The returned type is an alias of
// the lucky16 report model, so a change to that model reaches this call too.
QCoro::Task<triple_chance::TcReportDetailsModel>
TripleChanceHistoryRepository::tcReportHistoryApi(JsonMap body) {
    const QJsonValue answer = co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/triple_chance/user-bets")), std::move(body));
    co_return triple_chance::TcReportDetailsModel::fromJson(answer);
}

// Reads by POST, so whatever selects the tickets has to be in the body that the caller builds.
QCoro::Task<triple_chance::TCUnclaimedModel> TcUnclaimedRepository::unclaimedTCHistoryApi(JsonMap body) {
    const QJsonValue answer = co_await m_api.getPostApiResponse(
        apiUrl(env().gameApiUrl, QStringLiteral("/api/triplechance_uncailm_history")), std::move(body));
    co_return triple_chance::TCUnclaimedModel::fromJson(answer);
}

} // namespace vg
