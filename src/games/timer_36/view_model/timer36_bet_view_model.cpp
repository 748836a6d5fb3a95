/*
 * Posts a round's bets and tells the caller whether the server accepted them. The profile view
 * model is looked up first, then the stored user id is read and the request goes out; the answer
 * decides between the accepted picture and a text. Objects may be deleted during a wait, so the
 * QPointers are tested again afterwards.
 */
#include "games/timer_36/view_model/timer36_bet_view_model.h"

#include "framework/async.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QJsonObject>
#include <QPointer>

#include <optional>

namespace vg {

QString Timer36BetViewModel::refusedText() {
    return QStringLiteral("The bets were not accepted; the chips are given back.");
}

QString Timer36BetViewModel::failedText() {
    // The server may have taken them all the same: the balance read tells.
    return QStringLiteral(
        "The bets could not be confirmed and may have been placed; the balance is read again.");
}

QCoro::Task<bool> Timer36BetViewModel::timer36BetApi(QList<JsonMap> bets, int gameNo, PageContext page) {
    QPointer<Timer36BetViewModel> self(this);
    QPointer<ProfileViewModel> profile;
    try {
        // Looked up before any wait: without a profile there is no balance to read again, so the
        // bets stay unsent and the caller gets false.
        profile = &page.read<ProfileViewModel>();
    } catch (const LookupError&) {
        co_return false;
    }
    notifyListeners();

    std::optional<QString> token;
    std::optional<QJsonValue> answer;
    try {
        UserViewModel user;
        token = co_await user.getUser();
        if (!self)
            co_return false;
        JsonMap body{{"user_id", token ? JsonMapValue(*token) : JsonMapValue(nullptr)},
                     {"games_no", QString::number(gameNo)},
                     {"bets", bets}};
        answer = co_await repository.timer36BetApi(std::move(body));
    } catch (...) {
    }
    if (!self)
        co_return false;
    notifyListeners();

    // A missing or non-object answer becomes an empty object, whose "success" is undefined and so
    // differs from true. The number 1 or the text "true" does not count as accepted either.
    const QJsonObject reply = answer && answer->isObject() ? answer->toObject() : QJsonObject();
    const bool accepted = reply.value(QStringLiteral("success")) == QJsonValue(true);
    if (page.alive() && profile) {
        // Either way the server's balance replaces the local one.
        detach(profile->profileApi(page));
        if (accepted) {
            Utils::showImage(QStringLiteral("assets/timer_36/bet_accepted.png"), page.page());
        } else {
            const QJsonValue message = reply.value(QStringLiteral("message"));
            QString text = !answer ? failedText() : refusedText();
            // A message of blanks trims to nothing and leaves the fixed text in place.
            if (message.isString() && !message.toString().trimmed().isEmpty())
                text = message.toString();
            Utils::show(text, page.page());
        }
    }
    co_return accepted;
}

} // namespace vg
