#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "shell/repo/logout_repository.h"

#include <QCoro/QCoroTask>

namespace vg {

// Tells the main game server that this terminal entered ("1") or left ("0") a game.
class LogoutViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Returns once the post has been started; the answer is handled inside.
    void logoutApi(QString status, PageContext page);
    // The same, for callers that want to know when the answer has been handled.
    QCoro::Task<> logoutApiTask(QString status, PageContext page);

    LogoutRepository repository;
};

} // namespace vg
