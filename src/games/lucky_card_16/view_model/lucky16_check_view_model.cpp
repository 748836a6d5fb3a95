/*
 * Sends a ticket id with the stored user's token, then settles the reply in stages. Thrown errors
 * and malformed replies end in a bare notification. A reply without a data object ends in its
 * message, and one with data goes on to the balance refresh and the pop-up. Listeners are told at
 * the start and on the first two endings, but not when the pop-up follows.
 */
#include "games/lucky_card_16/view_model/lucky16_check_view_model.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/lucky_card_16/widgets/winner_claim_popup.h"
#include "shell/model/json_text.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QJsonObject>
#include <QPointer>

namespace vg {

QCoro::Task<> Lucky16CheckViewModel::lucky16CheckApi(PageContext context, QString ticketId) {
    // The view model may be deleted while a request is pending, so self is tested after each
    // co_await before a member is touched.
    QPointer<Lucky16CheckViewModel> self(this);
    notifyListeners();
    QJsonObject answer;
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self)
            co_return;
        JsonMap body;
        body.insert(QStringLiteral("ticket_id"), JsonMapValue(ticketId));
        // Without a stored user the check is still sent, with user_id as null.
        body.insert(QStringLiteral("user_id"), token ? JsonMapValue(*token) : JsonMapValue(nullptr));
        const QJsonValue reply = co_await repository.lucky16CheckApi(std::move(body));
        if (!self)
            co_return;
        if (!reply.isObject())
            throw std::runtime_error("the check answer is not an object");
        answer = reply.toObject();
        const QJsonValue data = answer.value(QStringLiteral("data"));
        // Null or missing data passes here and reaches the message branch below; a string or an
        // array throws.
        if (!data.isObject() && !data.isNull() && !data.isUndefined())
            throw std::runtime_error("the check answer's data is no object");
    } catch (const std::exception&) {
        if (self)
            notifyListeners();
        co_return;
    }

    if (!answer.value(QStringLiteral("data")).isObject()) {
        notifyListeners();
        if (QWidget* where = context.page())
            Utils::show(jsonTextForm(answer.value(QStringLiteral("message"))), where);
        co_return;
    }
    if (!context.alive())
        co_return;
    try {
        // Detached so that the pop-up does not wait for the balance; a failed lookup does not stop
        // it either.
        detach(context.read<ProfileViewModel>().profileApi(context));
    } catch (const LookupError&) {
    }
    // After the next frame, over the dialog that asked, if it still stands.
    QPointer<QWidget> from = context.page();
    env().scheduler->after(Millis(0), from, [from, answer] {
        if (from && PageContext(from).alive())
            WinnerClaimPopup::open(from, answer);
    });
}

} // namespace vg
