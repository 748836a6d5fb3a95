/*
 * Posts the stored token and a game status, and shows a message only when the server refuses.
 * Listeners are notified once the token is read, and again on a refusal or a failure; a success
 * adds no further notice.
 */
#include "shell/view_model/logout_view_model.h"

#include "shell/model/json_text.h"
#include "shell/model/profile_model.h"
#include "shell/utils.h"
#include "shell/view_model/user_view_model.h"

#include <QJsonObject>

namespace vg {

void LogoutViewModel::logoutApi(QString status, PageContext page) {
    logoutApiTask(std::move(status), page);
}

QCoro::Task<> LogoutViewModel::logoutApiTask(QString status, PageContext page) {
    QPointer<LogoutViewModel> self(this);
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self)
            co_return;
        notifyListeners();
        JsonMap body;
        // Without a stored token the post still goes out, with user_id as JSON null.
        body.insert(QStringLiteral("user_id"), token ? QJsonValue(*token) : QJsonValue(QJsonValue::Null));
        body.insert(QStringLiteral("status"), status);
        const QJsonValue answer = co_await repository.logoutApi(std::move(body));
        if (!self)
            co_return;
        // Caught by the handler below, so a malformed answer ends like a failed request, with no
        // message shown.
        if (!answer.isObject())
            throw AnswerFormatError("game status: the answer is not an object");
        const QJsonObject o = answer.toObject();
        if (o.value(QStringLiteral("success")) == QJsonValue(true))
            co_return;
        notifyListeners();
        // Shown over whatever page is up by now, also when the asking page has gone.
        Utils::show(jsonTextForm(o.value(QStringLiteral("message"))), page.page());
    } catch (const std::exception&) {
        if (self)
            self->notifyListeners();
    }
}

} // namespace vg
