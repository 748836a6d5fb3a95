#pragma once

#include "app/my_app.h"
#include "common/async_test.h"
#include "common/stand_in_log.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/fonts.h"
#include "platform/settings_store.h"
#include "shell/view_model/user_view_model.h"
#include "support/stand_in_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <functional>

namespace vg::test {

// A twelve-card game page in a real navigator over the app's registry, against the stand-in
// server, on virtual time, opened as the lobby's tile opens it (with a controller of its own).
// A test class derives from QObject and from this, and calls startStage() from initTestCase(),
// beginCase() from init() and endCase() from cleanup(). A header-only piece: the test links
// vg_app and vg_test_support.
template <class GamePage, class Controller> class CardPageStage {
protected:
    class PlainPage : public Page {};

    StandInServer server;
    ManualScheduler scheduler;
    FixedClock clock{QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;

    QWidget* window = nullptr;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<GamePage> page;
    QPointer<Route> pageRoute;

    // `resultPath` is the game's result endpoint; screenshots go under screenshots/`folder`.
    CardPageStage(QString resultPath, QString folder)
        : m_resultPath(std::move(resultPath)), m_folder(std::move(folder)) {}

    // `count` draws, newest first, a minute or three apart; the newest won card `winNumber` (a
    // jack of hearts by default) with rank index 2 and suit index 3, and every fourth has a badge.
    static QJsonArray drawRows(int count, int winNumber = 9) {
        QJsonArray rows;
        for (int i = 0; i < count; ++i)
            rows.append(QJsonObject{{"id", 900 - i},
                                    {"period_no", 4100 - i},
                                    {"win_number", i == 0 ? winNumber : 1 + (i * 5) % 12},
                                    {"card_index", (i + 2) % 3},
                                    {"color_index", (i + 3) % 4},
                                    {"jackpot", i % 4 == 0 ? 2 + i % 9 : 1},
                                    {"status", 1},
                                    {"time", QString("2025-03-14 %1:%2:00")
                                                 .arg(15 - i / 6, 2, 10, QChar('0'))
                                                 .arg(59 - i * 3, 2, 10, QChar('0'))}});
        return rows;
    }
    // A result answer with those draws.
    static QString resultBody(int count, int winAmount = 0, int winNumber = 9) {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true},
                                                           {"message", "Result found"},
                                                           {"win_amount", winAmount},
                                                           {"result_16", drawRows(count, winNumber)}})
                                     .toJson(QJsonDocument::Compact));
    }

    Controller* c() const { return page ? page->controller() : nullptr; }
    QJsonArray requestsTo(const QString& path) { return test::requestsTo(server, path); }

    // The server, the environment on its addresses, the game fonts (the screenshots draw with
    // them, as the terminal does) and user "demo" signed in on this terminal.
    void startStage() {
        QVERIFY(server.start());
        Environment e;
        e.scheduler = &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.gameApiUrl = server.mainUrl();
        e.realtimeLobbyUrl = server.realtimeLobbyUrl();
        installEnvironment(e);
        QVERIFY(registerFonts());
        const QString deviceId = runTask(UserViewModel::getDeviceId());
        settings.setValue("token", "1");
        server.loginElsewhere("demo", deviceId);
    }

    void beginCase() {
        AudioController::resetForTesting();
        audio.log.clear();
        audio.played.clear();
        server.clearRequests();
        server.clearFaults();
        root = new Scope;
        registerAppWide(*root);
        Scope::setRoot(root);
    }

    void endCase() {
        delete window;
        window = nullptr;
        advance(60000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        delete root;
        root = nullptr;
        AudioController::resetForTesting();
    }

    void advance(int ms) {
        QCoreApplication::processEvents();
        scheduler.advance(std::chrono::milliseconds(0));
        test::advance(scheduler, std::chrono::milliseconds(ms));
        QCoreApplication::processEvents();
    }
    // Waits for `done`, running the steps that are due now (none later) meanwhile.
    bool until(const std::function<bool()>& done, int limitMs = 10000) {
        return spinUntil(
            [&] {
                scheduler.advance(std::chrono::milliseconds(0));
                return done();
            },
            limitMs);
    }

    // Every result load of the game is answered with `body`, after `delayMs` when given.
    void answerResultsWith(const QString& body, int delayMs = 0) {
        server.clearFaults();
        QJsonObject fault{{"path", m_resultPath}, {"body", body}, {"contentType", "application/json"}};
        if (delayMs)
            fault.insert("delayMs", delayMs);
        server.fault(fault);
    }

    // A window of `width` by `height` with the page over "/splash"; its first frame is next.
    void openPage(int width, int height, const QString& firstAnswer, int delayMs = 0) {
        answerResultsWith(firstAnswer, delayMs);
        updateScreenMetrics(width, height);
        window = new QWidget;
        window->resize(width, height);
        nav = new Navigator(window);
        nav->resize(window->size());
        nav->setRouteFactory(
            [](const QString& name) { return new Route(Route::Kind::Page, new PlainPage, name); });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        nav->push(new Route(Route::Kind::Page, new PlainPage, "/splash"));
        page = new GamePage;
        auto* visit = new Scope;
        visit->provide<Controller>();
        visit->attachTo(page);
        pageRoute = new Route(Route::Kind::Page, page);
        nav->push(pageRoute);
    }

    // The first frame, then the first load's answer; the wheels set their hooks after theirs.
    bool waitForBoard() {
        advance(0);
        // Shown: a page may keep its board hidden until the board's pictures are in.
        if (!spinUntil([&] { return c() && page->board() && page->board()->isVisible(); }))
            return false;
        advance(0);
        return true;
    }

    // On a board open for bets: Enter with no bets sends nothing to `betPath`, and holds the
    // guard, the Bet button's too, for 1 s.
    void enterWithNoBetsHoldsTheGuard(const QString& betPath) {
        QTest::keyClick(page, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(page->isSubmitting());
        c()->luckyAddBet(c()->cards().at(1).id, c()->chipValue(), 1, PageContext(page));
        QTest::mouseClick(page->betButton(), Qt::LeftButton); // the guard holds
        advance(999);
        QVERIFY(page->isSubmitting());
        advance(1);
        QVERIFY(!page->isSubmitting());
        QTest::qWait(200);
        QCOMPARE(requestsTo(betPath).size(), 0);
    }

    // Saves the window under screenshots/<folder>/<name>.png in the build tree.
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/") + m_folder;
        QDir().mkpath(folder);
        // Pictures still being decoded off the UI thread are in the picture, as a person sees it
        // a moment later.
        QVERIFY(spinUntil([] { return PictureStore::instance().busyWorkers() == 0; }));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(folder + QStringLiteral("/%1.png").arg(name)));
    }

private:
    QString m_resultPath;
    QString m_folder;
};

} // namespace vg::test
