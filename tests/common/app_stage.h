#pragma once

#include "app/my_app.h"
#include "common/async_test.h"
#include "common/stall_watchdog.h"
#include "common/stand_in_log.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "games/common/ticket/available_printers_dialog.h"
#include "helper/network/network_api_services.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/fonts.h"
#include "platform/printing/cups_printer_port.h"
#include "platform/settings_store.h"
#include "shell/dash_board_screen.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "support/cups_queue.h"
#include "support/stand_in_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <memory>

namespace vg::test {

// The topmost route's content as T, or null.
template <class T> T* topContent(Navigator* nav) {
    return nav->top() ? qobject_cast<T*>(nav->top()->content()) : nullptr;
}

// The lobby once it is on top showing its parts, with user `user`'s profile read and its device
// id known, or null.
inline DashBoardScreen* lobbyReady(Navigator* nav, const QString& user = QStringLiteral("demo")) {
    auto* d = topContent<DashBoardScreen>(nav);
    return d && d->isComposed() && d->deviceId() && appInstance<ProfileViewModel>().userName() == user
               ? d
               : nullptr;
}

// The real root against the stand-in server on real timers, receipts printed through a private
// CUPS queue: a visit to one game from the lobby, as an operator makes it. A test class derives
// from QObject and from this, starts the server in initTestCase(), then calls prepare().
// From prepare() to closeApp() the watchdog fails the running test on a stall of the UI.
class AppRunStage {
protected:
    StandInServer server;
    TimerScheduler scheduler;
    SystemClock clock;
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    CupsQueue cups;
    std::unique_ptr<CupsPrinterPort> printers;
    MyApp* app = nullptr;
    StallWatchdog watchdog;

    explicit AppRunStage(QString screenshotFolder) : m_screenshotFolder(std::move(screenshotFolder)) {}
    ~AppRunStage() { closeApp(); }

    void closeApp() {
        // A request still unanswered or a ticket still being followed at the printer would
        // leave its task suspended for good.
        if (!test::spinUntil([&] { return nothingUnderWay(); }, 40000))
            qWarning("a request or a print job was still under way when the app closed");
        if (watchdog.isRunning())
            qInfo("longest gap of the UI event loop: %lld ms",
                  static_cast<long long>(watchdog.longestGapMs()));
        watchdog.stop();
        delete app;
        app = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The game fonts (screenshots draw with them, as the terminal does), a CUPS queue named
    // `queue` (none for a game that prints nothing) and the environment on the running server's
    // addresses; then the watchdog starts. The terminal's delays run on `timers` when given (the
    // stage's real timers otherwise), its print jobs are followed with `printing`.
    void prepare(const QString& queue, Scheduler* timers = nullptr, CupsPrinterPort::Options printing = {}) {
        QVERIFY(registerFonts());
        if (!queue.isEmpty()) {
            QVERIFY2(cups.start(), qPrintable(cups.error()));
            QVERIFY(cups.addQueue(queue));
            printers = std::make_unique<CupsPrinterPort>(printing);
        }
        Environment e;
        e.scheduler = timers ? timers : &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.printers = printers.get();
        e.gameApiUrl = server.mainUrl();
        e.realtimeLobbyUrl = server.realtimeLobbyUrl();
        installEnvironment(e);
        AudioController::resetForTesting();
        watchdog.start();
    }

    // Every request and print job the terminal has started has ended.
    bool nothingUnderWay() const {
        return NetworkApiServices::requestsInFlight() == 0 && (!printers || printers->jobsInProgress() == 0);
    }

    Navigator* nav() const { return app->navigator(); }
    template <class T> T* topContent() const { return test::topContent<T>(nav()); }
    QJsonArray requestsTo(const QString& prefix) { return requestsUnder(server, prefix); }

    // User "demo", signed in on this terminal (its session bound on the server), starts the app
    // and waits for the lobby.
    bool openLobby() {
        const QString deviceId = runTask(UserViewModel::getDeviceId());
        settings.setValue("token", "1");
        server.loginElsewhere("demo", deviceId);
        app = new MyApp;
        app->resize(1920, 1080);
        app->show();
        return QTest::qWaitForWindowExposed(app) && spinUntil([&] { return lobbyReady(nav()) != nullptr; });
    }

    // Taps the lobby's tile `index` and waits for the game page `Page` it opens.
    template <class Page> Page* openGame(int tile) {
        QTest::mouseClick(topContent<DashBoardScreen>()->tileWidget(tile), Qt::LeftButton);
        if (!spinUntil([&] { return topContent<Page>() != nullptr; }))
            return nullptr;
        return topContent<Page>();
    }

    // 2 s after the page's start the scan offers the printers found; the operator picks `queue`
    // and is back on `page`.
    template <class Page> bool pickPrinter(const QString& queue, Page* page) {
        if (!spinUntil([&] { return topContent<AvailablePrintersDialog>() != nullptr; }, 8000))
            return false;
        emit topContent<AvailablePrintersDialog>()->printerTicked(queue);
        return spinUntil([&] { return topContent<Page>() == page; });
    }

    // Saves the window under screenshots/<folder>/<name>.png in the build tree.
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/") + m_screenshotFolder;
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        app->grab().save(folder + QStringLiteral("/%1.png").arg(name));
        watchdog.excuse();
    }

private:
    QString m_screenshotFolder;
};

} // namespace vg::test
