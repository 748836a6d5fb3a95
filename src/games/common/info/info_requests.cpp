/*
 * Reads the stored user token and builds the history URL and the JSON bodies for reports and
 * unclaimed tickets. The bodies accept the optional that storedToken() yields, whereas
 * betHistoryUrl() needs a plain string, so its caller must settle a missing id first.
 */
#include "games/common/info/info_requests.h"

#include "framework/environment.h"
#include "games/common/info/info_kit.h"
#include "helper/network/url_builder.h"
#include "shell/view_model/user_view_model.h"

namespace vg::info {

namespace {

// With no token the key stays in the body with an explicit null; a token that is present but empty
// stays a string.
JsonMapValue tokenValue(const std::optional<QString>& token) {
    return token ? JsonMapValue(*token) : JsonMapValue(nullptr);
}

} // namespace

QCoro::Task<std::optional<QString>> storedToken() {
    try {
        UserViewModel user;
        // Awaiting inside the try also catches a failure raised after the suspension. `user` lives
        // in the coroutine frame until the read has finished.
        co_return co_await user.getUser();
    } catch (...) {
        co_return std::nullopt;
    }
}

QString betHistoryUrl(const QString& path, const QString& userId, int offset, const QString& fromDate,
                      const QString& toDate) {
    return apiUrl(env().gameApiUrl, path,
                  {{QStringLiteral("user_id"), userId},
                   {QStringLiteral("limit"), QString::number(pageSize)},
                   {QStringLiteral("offset"), QString::number(offset)},
                   {QStringLiteral("from_date"), fromDate},
                   {QStringLiteral("to_date"), toDate}});
}

JsonMap reportBody(const std::optional<QString>& token, const QString& startDate, const QString& endDate) {
    JsonMap body;
    body.insert(QStringLiteral("user_id"), tokenValue(token));
    body.insert(QStringLiteral("start_date"), startDate);
    body.insert(QStringLiteral("end_date"), endDate);
    return body;
}

JsonMap unclaimedBody(const std::optional<QString>& token, int offset, const QString& fromDate,
                      const QString& toDate) {
    JsonMap body;
    body.insert(QStringLiteral("user_id"), tokenValue(token));
    // Limit and offset go in as integers here; betHistoryUrl() sends them as text.
    body.insert(QStringLiteral("limit"), pageSize);
    body.insert(QStringLiteral("offset"), offset);
    body.insert(QStringLiteral("from_date"), fromDate);
    body.insert(QStringLiteral("to_date"), toDate);
    return body;
}

} // namespace vg::info
