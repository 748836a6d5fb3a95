/*
 * Each call builds its address from the game server's base URL in the environment and awaits the
 * network service, so a failure there reaches whoever awaits the task. Login and logout leave
 * judging the JSON to the caller, while the profile is parsed first.
 */
#include "framework/environment.h"
#include "helper/network/url_builder.h"
#include "shell/repo/auth_repository.h"
#include "shell/repo/logout_repository.h"
#include "shell/repo/profile_repository.h"

namespace vg {

QCoro::Task<QJsonValue> AuthRepository::loginApi(JsonMap data) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().gameApiUrl, QStringLiteral("/api/login")),
                                                std::move(data));
}

QCoro::Task<QJsonValue> LogoutRepository::logoutApi(JsonMap data) {
    co_return co_await m_api.getPostApiResponse(apiUrl(env().gameApiUrl, QStringLiteral("/api/logout")),
                                                std::move(data));
}

QCoro::Task<ProfileModel> ProfileRepository::profileApi(QString token) {
    // The token goes into the path: encode it so it can only ever be one segment.
    const QString url = apiUrl(env().gameApiUrl, QStringLiteral("/api/profile/") + pathSegment(token));
    const QJsonValue answer = co_await m_api.getGetApiResponse(url);
    // An answer of the wrong shape throws here and reaches the caller like a failed request.
    co_return ProfileModel::fromJson(answer);
}

} // namespace vg
