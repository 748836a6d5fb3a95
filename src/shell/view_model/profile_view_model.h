#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "shell/model/points.h"
#include "shell/repo/profile_repository.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace vg {

// No session token is stored: the profile cannot be read.
class NoSessionError : public std::runtime_error {
public:
    NoSessionError() : std::runtime_error("no session token stored") {}
};

// The single holder of the signed-in user's name and point balance, and the session guard.
class ProfileViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    ProfileRepository repository;

    const Points& balance() const { return m_balance; }
    const QString& userName() const { return m_userName; }

    // Reads the profile; yields this terminal's device id when the account is active and its
    // latest login is this terminal's, else the empty text (after the session dialog where
    // one applies). A failed request or unreadable answer reaches the caller.
    QCoro::Task<QString> profileApi(PageContext page);

    void setBalance(Points value);
    void setUserName(QString text);
    void addBalance(qint64 amount);
    void deductBalance(qint64 amount);

    // The modal session dialog; completes when it is closed.
    static QCoro::Task<> showSessionExpiredDialog(PageContext page, std::optional<QString> title = {},
                                                  std::optional<QString> content = {});

    // What the dialog's "OK" runs first: the lobby games' leave operations. The root sets it
    // (the shell knows no game).
    using LeaveOperations = std::function<void(PageContext dialogPage)>;
    static void setLeaveOperations(LeaveOperations ops);

private:
    Points m_balance;
    QString m_userName;
};

} // namespace vg
