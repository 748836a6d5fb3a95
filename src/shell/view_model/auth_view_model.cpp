/*
 * Sends the login and turns its answer into a stored session or a toast. The loading flag is both
 * what listeners see and the gate against a second request, so a way out that leaves it set would
 * block later logins. On success the id is saved before the dashboard replaces the login page.
 */
#include "shell/view_model/auth_view_model.h"

#include "framework/navigator.h"
#include "shell/model/json_text.h"
#include "shell/utils.h"
#include "shell/view_model/user_view_model.h"

#include <QJsonObject>

namespace vg {

void AuthViewModel::setLoading(bool value) {
    m_loading = value;
    notifyListeners();
}

void AuthViewModel::loginApi(JsonMap data, PageContext page) {
    loginApiTask(std::move(data), page);
}

QCoro::Task<> AuthViewModel::loginApiTask(JsonMap data, PageContext page) {
    // One request at a time: a second press would open a second lobby.
    if (m_loading)
        co_return;
    // The object may be destroyed while the request is awaited; this pointer tells so before a
    // member is touched again.
    QPointer<AuthViewModel> self(this);
    setLoading(true);
    try {
        UserViewModel& user = appInstance<UserViewModel>();
        const QJsonValue answer = co_await repository.loginApi(std::move(data));
        if (!self)
            co_return;
        if (!answer.isObject()) {
            setLoading(false);
            co_return;
        }
        const QJsonObject o = answer.toObject();
        // Only a JSON true counts: a missing key, 1 or the text "true" goes to the message branch.
        if (o.value(QStringLiteral("success")) == QJsonValue(true)) {
            user.saveUser(jsonTextForm(o.value(QStringLiteral("id"))));
            setLoading(false);
            // Replace the login page only while it is still the page on top.
            if (QWidget* p = page.page())
                if (Navigator* nav = Navigator::of(p); nav && nav->top() && nav->top()->isAncestorOf(p))
                    nav->replaceTopNamed(QStringLiteral("/dashboard"));
        } else {
            setLoading(false);
            Utils::show(jsonTextForm(o.value(QStringLiteral("message"))), page.page());
        }
    } catch (const std::exception&) {
        if (self)
            self->setLoading(false);
    }
}

} // namespace vg
