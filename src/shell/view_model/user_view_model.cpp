/*
 * Keeps the token and the device id in the settings store found in the environment. Saving and
 * removing the token swallow store failures and still yield true, while the reads let them reach
 * the awaiting caller. No method here suspends, so each has done its work when the call returns.
 */
#include "shell/view_model/user_view_model.h"

#include "framework/environment.h"
#include "platform/settings_store.h"

#include <QUuid>

namespace vg {

namespace {
const QString kToken = QStringLiteral("token");
const QString kDeviceId = QStringLiteral("device_id");

SettingsStore& store() {
    if (!env().settings)
        throw SettingsError("no settings store installed");
    return *env().settings;
}
} // namespace

QCoro::Task<bool> UserViewModel::saveUser(QString token) {
    // The write is not watched: a failing store is not reported.
    try {
        store().setValue(kToken, token);
    } catch (const std::exception&) {
    }
    notifyListeners();
    co_return true;
}

QCoro::Task<std::optional<QString>> UserViewModel::getUser() {
    co_return store().value(kToken);
}

QCoro::Task<bool> UserViewModel::remove() {
    try {
        store().remove(kToken);
    } catch (const std::exception&) {
    }
    co_return true;
}

QCoro::Task<QString> UserViewModel::getDeviceId() {
    // An empty stored id counts as missing and is replaced by a new one.
    if (auto id = store().value(kDeviceId); id && !id->isEmpty())
        co_return *id;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    store().setValue(kDeviceId, id);
    co_return id;
}

} // namespace vg
