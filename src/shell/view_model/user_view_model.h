#pragma once

#include "framework/observable.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vg {

// The session store over the persisted settings: the token (the signed-in user's id) under
// "token" and this installation's device id under "device_id".
class UserViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    QCoro::Task<bool> saveUser(QString token);
    QCoro::Task<std::optional<QString>> getUser();
    QCoro::Task<bool> remove();

    // Made once, as a random version-4 UUID, and kept for every later run.
    static QCoro::Task<QString> getDeviceId();
};

} // namespace vg
