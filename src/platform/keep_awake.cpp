#include "platform/keep_awake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>

#include <utility>

namespace vg {

namespace {

bool g_requested = false;
bool g_held = false;
bool g_wanted = false; // asked for while held
int g_generation = 0; // an answer to a request made before resetForTesting() is ignored
std::optional<uint> g_cookie;

// Connecting to the session bus without an address would make libdbus try to autolaunch one;
// where the session publishes none, there is nothing to inhibit.
bool sessionBusAdvertised() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

} // namespace

void KeepAwake::hold() {
    g_held = true;
}

void KeepAwake::release() {
    g_held = false;
    if (std::exchange(g_wanted, false))
        enable();
}

void KeepAwake::enable() {
    if (g_held) {
        g_wanted = true;
        return;
    }
    if (g_requested || !sessionBusAdvertised())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    g_requested = true;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"));
    call << QStringLiteral("Vorta Game") << QStringLiteral("Game terminal in use");
    // No service to activate: a desktop without a screen saver answers with an error at once.
    call.setAutoStartService(false);

    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    // The cookie stays valid as long as this process's bus connection lives: for the run.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, generation = g_generation] {
                         QDBusPendingReply<uint> reply = *watcher;
                         if (!reply.isError() && generation == g_generation)
                             g_cookie = reply.value();
                         watcher->deleteLater();
                     });
}

std::optional<uint> KeepAwake::cookie() {
    return g_cookie;
}

void KeepAwake::resetForTesting() {
    g_requested = false;
    g_held = false;
    g_wanted = false;
    g_cookie.reset();
    ++g_generation;
}

} // namespace vg
