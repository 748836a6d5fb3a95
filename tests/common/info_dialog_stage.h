#pragma once

#include "common/async_test.h"
#include "common/stall_watchdog.h"
#include "common/stand_in_log.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/info/info_kit.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/fonts.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "support/stand_in_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <chrono>
#include <functional>

namespace vg::test {

// A card game's info dialog in a real navigator against the stand-in server, offscreen, in
// virtual time on 2024-06-15 at noon. A test class derives from QObject and from this, calls
// beginCase() in init() and endCase() in cleanup(); in between the watchdog fails the case on a
// stall of the UI.
template <class Dialog> class InfoDialogStage {
protected:
    static inline const QDate kToday{2024, 6, 15};
    static inline const QString kTodayText = QStringLiteral("2024-06-15");

    StandInServer server;
    ManualScheduler scheduler;
    FixedClock clock{QDateTime(kToday, QTime(12, 0))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<Dialog> dialog;
    StallWatchdog watchdog;

    explicit InfoDialogStage(QString screenshotFolder) : m_screenshotFolder(std::move(screenshotFolder)) {}

    // A clean server and settings for user "demo" (token "1") whose session is held by this
    // terminal as `deviceId`, so a balance re-read raises no session dialog over the tabs; a root
    // scope with the profile and `AppWide`, the game fonts (screenshots draw with them) and a
    // 1920x1080 window.
    template <class... AppWide> void beginCase(const QString& deviceId) {
        QVERIFY(registerFonts());
        server.reset();
        server.clearFaults();
        server.clearRequests();
        settings = MemorySettingsStore();
        settings.setValue("token", "1");
        settings.setValue("device_id", deviceId);
        server.control("POST", "/control/login-elsewhere",
                       QJsonObject{{"username", "demo"}, {"device_id", deviceId}});
        Environment e;
        e.scheduler = &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.gameApiUrl = server.mainUrl();
        installEnvironment(e);
        root = new Scope;
        root->provide<ProfileViewModel>();
        (root->provide<AppWide>(), ...);
        Scope::setRoot(root);
        appInstance<ProfileViewModel>().setUserName("demo");
        makeWindow(QSize(1920, 1080));
        watchdog.start();
    }

    void endCase() {
        watchdog.stop();
        clearToast();
        delete nav;
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Let whatever still runs finish against the stand-in server before the scope goes.
        QElapsedTimer real;
        real.start();
        while (real.elapsed() < 200) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            scheduler.advance(std::chrono::milliseconds(100));
        }
        scheduler.advance(std::chrono::seconds(60));
        Scope::setRoot(nullptr);
        delete root;
        root = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void makeWindow(QSize size) {
        updateScreenMetrics(size.width(), size.height());
        nav = new Navigator;
        nav->resize(size);
        Overlay::setDefaultHost(nav);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav));
    }

    // Runs the event loop, and virtual time in 20 ms steps, until `done` holds.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds virtualLimit = std::chrono::seconds(8)) {
        return test::runUntil(scheduler, done, virtualLimit, std::chrono::milliseconds(20));
    }

    // Lets queued work run without moving virtual time past a toast's life.
    void settle(int rounds = 5) {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            scheduler.advance(std::chrono::milliseconds(0));
        }
    }

    QJsonArray requestsTo(const QString& path) { return test::requestsTo(server, path); }
    QStringList pathsRequested() { return test::pathsRequested(server); }
    static QString rawQuery(const QJsonValue& request) { return test::rawQuery(request); }
    static QString rawBody(const QJsonValue& request) { return test::rawBody(request); }
    static QJsonObject body(const QJsonValue& request) { return test::bodyOf(request); }

    void answerWith(const QString& path, const QJsonObject& answer, int times = 1, int delayMs = 0) {
        test::answerWith(server, path, answer, times, delayMs);
    }
    void answerWithRaw(const QString& path, const QString& answer, int times = 1) {
        test::answerWithRaw(server, path, answer, times);
    }
    void failWith(const QString& path, int status, int times = 1) {
        test::failWith(server, path, status, times);
    }

    QString toast() const {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label ? label->text() : QString();
    }
    void clearToast() {
        if (Utils::toastEntry)
            Overlay::remove(Utils::toastEntry);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
    }

    void openDialog() {
        Dialog::open(nav);
        dialog = qobject_cast<Dialog*>(nav->top()->content());
        QVERIFY(dialog);
        settle();
    }
    template <class Tab> Tab* showTab(int index) {
        dialog->selectTab(index);
        settle();
        return qobject_cast<Tab*>(dialog->currentTab());
    }
    info::DatePickerDialog* picker() const {
        return nav->top() ? qobject_cast<info::DatePickerDialog*>(nav->top()->content()) : nullptr;
    }

    // Saves the window under screenshots/<folder>/<name>.png in the build tree.
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/") + m_screenshotFolder;
        QDir().mkpath(folder);
        settle();
        nav->grab().save(folder + QStringLiteral("/%1.png").arg(name));
        watchdog.excuse();
    }

private:
    QString m_screenshotFolder;
};

} // namespace vg::test
