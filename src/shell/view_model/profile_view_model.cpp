/*
 * Reads the profile, publishes the name and balance, and decides whether this terminal may keep
 * its session. The stored token selects the profile, and the stored device id is compared with the
 * one the server sends. A blocked account or a different device id opens the session dialog, whose
 * OK runs the leave operations, removes the token and resets navigation to the login page.
 */
#include "shell/view_model/profile_view_model.h"

#include "framework/navigator.h"
#include "shell/model/json_text.h"
#include "shell/session_dialog.h"
#include "shell/view_model/user_view_model.h"

namespace vg {

namespace {
// Shared by every dialog; while it is empty, OK goes straight to removing the token.
ProfileViewModel::LeaveOperations g_leaveOperations;

const QString kBlockedTitle = QStringLiteral("User Blocked");
const QString kBlockedContent =
    QStringLiteral("The user has been blocked by admin.\nplease contact with admin to continue.");
} // namespace

void ProfileViewModel::setLeaveOperations(LeaveOperations ops) {
    g_leaveOperations = std::move(ops);
}

QCoro::Task<QString> ProfileViewModel::profileApi(PageContext page) {
    QPointer<ProfileViewModel> self(this);
    UserViewModel user;
    // These awaits stand outside the try block, so a failing store or request reaches the caller
    // instead of becoming an empty text.
    const std::optional<QString> token = co_await user.getUser();
    const QString deviceId = co_await UserViewModel::getDeviceId();
    if (!token)
        throw NoSessionError();
    const ProfileModel answer = co_await repository.profileApi(*token);
    // An answer without a success key counts as not successful, since an empty optional never
    // equals true.
    if (!self || answer.success != true)
        co_return QString();

    // From here on any failure ends the read with the empty text, keeping what was done.
    try {
        notifyListeners();
        ProfileViewModel& profile = page.read<ProfileViewModel>();
        const auto& data = answer.data;
        profile.setUserName(data && data->username ? *data->username : QStringLiteral("null"));
        // A missing or null wallet leaves the default value, which is then published like any
        // other.
        Points wallet;
        if (data && !data->wallet.isUndefined() && !data->wallet.isNull()) {
            bool ok = false;
            wallet = Points::fromJson(data->wallet, &ok);
            if (!ok) // a balance that is not a number is never shown
                co_return QString();
        }
        profile.setBalance(wallet);
        if (!data)
            co_return QString();
        // Only a status of exactly 0 blocks; a missing status goes on to the device check.
        if (data->status && *data->status == 0) {
            showSessionExpiredDialog(page, kBlockedTitle, kBlockedContent);
            co_return QString();
        }
        if (jsonTextForm(data->deviceId) == deviceId)
            co_return deviceId;
        // Not awaited: the caller gets its empty text while the dialog is still open.
        showSessionExpiredDialog(page);
        co_return QString();
    } catch (const std::exception&) {
        co_return QString();
    }
}

void ProfileViewModel::setBalance(Points value) {
    m_balance = value;
    notifyListeners();
}

void ProfileViewModel::setUserName(QString text) {
    m_userName = std::move(text);
    notifyListeners();
}

void ProfileViewModel::addBalance(qint64 amount) {
    m_balance = m_balance.plus(amount);
    notifyListeners();
}

void ProfileViewModel::deductBalance(qint64 amount) {
    m_balance = m_balance.plus(-amount);
    notifyListeners();
}

QCoro::Task<> ProfileViewModel::showSessionExpiredDialog(PageContext page, std::optional<QString> title,
                                                         std::optional<QString> content) {
    Navigator* nav = Navigator::of(page.page());
    if (!nav)
        co_return;
    auto* dialog = new SessionDialog(title.value_or(SessionDialog::defaultTitle()),
                                     content.value_or(SessionDialog::defaultContent()));
    QPointer<Route> route = nav->showDialog(dialog, QColor(0, 0, 0, 138), /*dismissible=*/false);
    // With the dialog as context object, the connection ends when the dialog is destroyed.
    QObject::connect(dialog, &SessionDialog::okPressed, dialog, [dialog] {
        // The leave operations look up through the dialog, which sees the app-wide instances.
        PageContext dialogPage(dialog);
        if (g_leaveOperations)
            g_leaveOperations(dialogPage);
        // Nothing in remove suspends, so it has finished before the temporary object goes and
        // before the login page opens.
        UserViewModel().remove();
        if (Navigator* n = Navigator::of(dialog))
            n->removeAllAndPushNamed(QStringLiteral("/login"));
    });
    if (route)
        co_await route->whenClosed();
}

} // namespace vg
