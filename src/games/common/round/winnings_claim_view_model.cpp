/*
 * Runs a winnings claim as a coroutine that holds the claimer and the profile through guarded
 * pointers, since either may be destroyed during its two waits, for the user token and for the
 * posted answer. If the page has no profile, the claim ends before any notification or request.
 */
#include "games/common/round/winnings_claim_view_model.h"

#include "framework/async.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QJsonObject>

namespace vg {

void WinningsClaimViewModel::claim(PageContext page) {
    detach(claimTask(page));
}

QCoro::Task<> WinningsClaimViewModel::claimTask(PageContext page) {
    QPointer<WinningsClaimViewModel> self(this);
    QPointer<ProfileViewModel> profile;
    try {
        profile = &page.read<ProfileViewModel>();
    } catch (const LookupError&) {
        co_return;
    }
    notifyListeners();
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self)
            co_return;
        JsonMap body;
        body.insert(QStringLiteral("user_id"), token ? QJsonValue(*token) : QJsonValue(QJsonValue::Null));
        const QJsonValue answer = co_await postClaim(std::move(body));
        if (!self)
            co_return;
        // Just the JSON boolean true confirms a claim: a 1 or the text "true" does not refresh the
        // balance.
        if (answer.isObject() && answer.toObject().value(QStringLiteral("success")) == QJsonValue(true) &&
            profile && page.alive())
            detach(profile->profileApi(page));
        notifyListeners();
    } catch (const std::exception&) {
        if (self)
            self->notifyListeners();
    }
}

} // namespace vg
