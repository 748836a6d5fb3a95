/*
 * Reads the stored user's win amount and keeps it for listeners. A failure at any step returns
 * early, so the previous amount stays and nobody is notified.
 */
#include "games/timer_36/view_model/timer36_win_a_view_model.h"

#include "shell/view_model/user_view_model.h"

#include <QJsonObject>
#include <QPointer>

#include <optional>

namespace vg {

QCoro::Task<> Timer36WinAViewModel::timer36WinAApi() {
    QPointer<Timer36WinAViewModel> self(this);
    QJsonValue answer;
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self || !token)
            co_return;
        answer = co_await repository.timer36WinAApi(*token);
    } catch (...) {
        co_return;
    }
    if (!self || !answer.isObject())
        co_return;
    const QJsonObject reply = answer.toObject();
    if (reply.value(QStringLiteral("success")) != QJsonValue(true))
        co_return;
    const QJsonValue amount = reply.value(QStringLiteral("win_amount"));
    // A reply without "win_amount" gives an undefined value; it is stored as null, so winAmount()
    // has one way to say there is no amount.
    m_winAmount = amount.isUndefined() ? QJsonValue(QJsonValue::Null) : amount;
    notifyListeners();
}

} // namespace vg
