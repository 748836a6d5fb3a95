/*
 * Posts a round's bets for the stored user and sorts the answer into two outcomes: accepted bets
 * go to the page's SpinController, and everything else becomes a message plus a fresh read of the
 * profile. The controller and the profile are looked up before the first wait and held in
 * QPointers, since they can be destroyed while the request is under way. Without either of them no
 * request is made.
 */
#include "games/spin_to_win/view_model/spin_bet_view_model.h"

#include "framework/async.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QJsonObject>
#include <QPointer>

#include <optional>

namespace vg {

QString SpinBetViewModel::refusedText() {
    return QStringLiteral("The bets were not accepted; the balance is read again.");
}

QString SpinBetViewModel::failedText() {
    return QStringLiteral("The bets could not be confirmed; the balance is read again.");
}

QCoro::Task<> SpinBetViewModel::spinBetApi(QList<JsonMap> bets, PageContext page) {
    // The coroutine can outlive this object, so self is tested after each wait before a member is
    // touched.
    QPointer<SpinBetViewModel> self(this);
    QPointer<SpinController> controller;
    QPointer<ProfileViewModel> profile;
    try {
        controller = &page.read<SpinController>();
        profile = &page.read<ProfileViewModel>();
    } catch (const LookupError&) {
        co_return;
    }
    notifyListeners();

    std::optional<QJsonValue> answer;
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self)
            co_return;
        // Without a stored user the request still goes out, with a null "user_id".
        JsonMap body{{"user_id", token ? JsonMapValue(*token) : JsonMapValue(nullptr)}, {"bets", bets}};
        answer = co_await repository.spinBetApi(std::move(body));
    } catch (...) {
    }
    if (!self)
        co_return;

    // An exception leaves `answer` empty and a non-object becomes an empty object, so both miss
    // the success test.
    const QJsonObject reply = answer && answer->isObject() ? answer->toObject() : QJsonObject();
    // Needs the JSON boolean true: a 1 or the string "true" ends as a refusal.
    if (reply.value(QStringLiteral("success")) == QJsonValue(true)) {
        if (controller)
            controller->takeAcceptedBets(bets);
        notifyListeners();
        co_return;
    }
    notifyListeners();
    if (!page.alive())
        co_return;
    // Refused or unconfirmed: say so, and let the server's balance replace the local one.
    const QJsonValue message = reply.value(QStringLiteral("message"));
    QString text = answer && answer->isObject() ? refusedText() : failedText();
    if (message.isString() && !message.toString().trimmed().isEmpty())
        text = message.toString();
    Utils::show(text, page.page());
    if (profile)
        detach(profile->profileApi(page));
}

} // namespace vg
