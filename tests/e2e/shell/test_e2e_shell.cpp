/*
 * Drives the real application root through splash, login, lobby, game and dialogs with simulated
 * clicks and keys, and checks the page stack, the stored token and the requests the server
 * received. The fixture owns the server, scheduler, settings and audio backend, and hands them to
 * the application through the installed environment before the root is built. Before each test
 * these are reset and the device id is read; a test may then store a session or set a fault, and
 * it has to do so before the app starts. Waiting mixes two times: the event loop runs in real time
 * for the sockets, while the application's timers move only when the scheduler is advanced.
 */
#include "app/my_app.h"
#include "common/app_stage.h"
#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/settings_store.h"
#include "shell/auth/login_screen.h"
#include "shell/dash_board_screen.h"
#include "shell/session_dialog.h"
#include "shell/splash_screen.h"
#include "shell/utils.h"
#include "shell/view_model/auth_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "shell/widgets/app_btn.h"
#include "shell/widgets/app_exit_pop_up.h"
#include "shell/widgets/exit_pop_up.h"
#include "support/stand_in_server.h"

#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;

// The real root against the stand-in server, offscreen, in virtual time.
class E2EShellTest : public QObject {
    Q_OBJECT
    StandInServer server;
    // Outlives every MyApp of the run, so a callback one test leaves pending would still be there
    // in the next; cleanup advances it for that reason.
    ManualScheduler scheduler;
    SystemClock clock;
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    // Null between tests. A test creates it and cleanup deletes it, so no test deletes it itself.
    MyApp* app = nullptr;
    QString deviceId;
    // Copied into the environment by installEnv, so a changed value takes effect only if it is set
    // before startApp.
    QString gameUrl;

    Navigator* nav() const { return app->navigator(); }
    // An empty stack gives an empty name instead of a null dereference, so this can be polled
    // while pages are being swapped.
    QString topName() const { return nav()->top() ? nav()->top()->name() : QString(); }
    template <class T> T* topContent() const { return test::topContent<T>(nav()); }

    // Called by init, because reading the device id needs an environment, and again by startApp,
    // which picks up a gameUrl changed in between. The environment holds pointers to the fixture's
    // members, so those must stay at their addresses.
    void installEnv() {
        Environment e;
        e.scheduler = &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.gameApiUrl = gameUrl;
        installEnvironment(e);
    }

    // A failed QVERIFY in here returns from this helper only, and the calling test carries on
    // unless it checks for itself.
    void startApp(QSize size = QSize(1920, 1080)) {
        installEnv();
        app = new MyApp;
        app->resize(size);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));
    }

    // Lets the event loop and the virtual clock (in 50 ms steps) run until `done` holds.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds virtualLimit = 10s) {
        // The limit counts virtual time, so the default 10 s is at most 200 steps of 50 ms and not
        // ten seconds of waiting.
        return test::runUntil(scheduler, done, virtualLimit, 50ms);
    }

    // Counts start at the last clearRequests, which init also calls. Matching is by prefix, so
    // "/api/profile/" covers whatever follows the slash.
    QJsonArray requestsTo(const QString& prefix) { return test::requestsUnder(server, prefix); }

    void screenshot(const QString& name) {
        QDir().mkpath(QStringLiteral(VG_BINARY_DIR "/screenshots/shell"));
        // Pending layout and show events are delivered first, so that the grab does not catch a
        // half-arranged page.
        QCoreApplication::processEvents();
        app->grab().save(QStringLiteral(VG_BINARY_DIR "/screenshots/shell/%1.png").arg(name));
    }

    // Usable from the splash too: the first wait runs virtual time past the splash's 3 s. The
    // click waits for the device id because the page obtains it asynchronously.
    void loginThroughThePage(const QString& user, const QString& password) {
        QVERIFY(runUntil([&] { return topName() == "/login"; }));
        auto* login = topContent<LoginScreen>();
        QVERIFY(login);
        QVERIFY(runUntil([&] { return login->deviceId().has_value(); }));
        login->userNameController()->setText(user);
        login->passwordController()->setText(password);
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
    }

    // Returns null when the lobby is not ready within the limit, so callers verify the pointer
    // before using it.
    DashBoardScreen* waitForLobbyWithBalance() {
        if (!runUntil([&] { return test::lobbyReady(nav()) != nullptr; }))
            return nullptr;
        return topContent<DashBoardScreen>();
    }

    // Searches the whole stack and not just its top, so the dialog is found even with another
    // route above it. Null means none is open, which lets the waits poll it.
    SessionDialog* openSessionDialog() {
        for (Route* r : nav()->routes())
            if (auto* d = qobject_cast<SessionDialog*>(r->content()))
                return d;
        return nullptr;
    }

    // A session has two halves that must agree: the token in the settings and the server's record
    // of the device that holds it. Using this terminal's own deviceId makes the session valid
    // here; another id, as in the takeover test, makes it expire. Call it before startApp, since
    // the splash reads the token.
    void storeSessionOnThisTerminal() {
        settings.setValue("token", "1");
        server.loginElsewhere("demo", deviceId);
    }

    // Signed in on this terminal, the lobby's first tile tapped: the Lucky 12 page on top.
    void openFirstTile() {
        // The order matters: the session must exist before the app starts. As failures here only
        // leave this helper, callers check currentTestFailed before they touch the page.
        storeSessionOnThisTerminal();
        startApp();
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        QTest::mouseClick(lobby->tileWidget(0), Qt::LeftButton);
        QVERIFY(runUntil([&] { return topContent<LuckyCard12>() != nullptr; }));
    }

private slots:
    void initTestCase() {
        QVERIFY(registerFonts()); // the screenshots draw with the screens' own fonts
        QVERIFY(server.start());
        gameUrl = server.mainUrl();
    }

    void init() {
        server.reset();
        server.clearRequests();
        // Assigned in place, so the address the environment keeps stays valid while the contents
        // start out empty, without a token from the previous test.
        settings = MemorySettingsStore();
        AudioController::resetForTesting();
        installEnv();
        // Has to follow installEnv, and gives storeSessionOnThisTerminal the same id the app will
        // report.
        deviceId = test::runTask(UserViewModel::getDeviceId());
    }

    void cleanup() {
        // The app goes first, while the environment it uses is still whole. Objects queued with
        // deleteLater are then destroyed by hand, since no event loop is running here to do it.
        // The 60 s finally bring leftover timers due now instead of during the next test.
        delete app;
        app = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        scheduler.advance(60s);
    }

    void splashThenLoginThenLobby() {
        startApp();
        QCOMPARE(topName(), QString("/splash"));
        screenshot("splash_1920x1080");
        scheduler.advance(0ms);
        // Nothing moves before the 3 s are up.
        test::advance(scheduler, 2900ms);
        // At 2.9 s the splash must still be on top; the remaining 100 ms pass inside
        // loginThroughThePage.
        QCOMPARE(topName(), QString("/splash"));
        loginThroughThePage("demo", "demo123");
        screenshot("login_1920x1080");
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        QCOMPARE(lobby->welcomeText(), QString("Welcome : demo"));
        QCOMPARE(lobby->balanceText(), QString("Point Balance : 1250.00"));
        // The same value storeSessionOnThisTerminal writes, so the tests with a stored session
        // start from the state a real login leaves.
        QCOMPARE(settings.values().value("token"), QString("1"));
        // The login page replaced itself; the splash stays beneath.
        QCOMPARE(nav()->depth(), 2);
        QCOMPARE(nav()->routes().at(0)->name(), QString("/splash"));
        screenshot("lobby_1920x1080");
    }

    void storedTokenGoesStraightToTheLobby() {
        storeSessionOnThisTerminal();
        startApp();
        QVERIFY(runUntil([&] { return topName() == "/dashboard"; }));
        QVERIFY(waitForLobbyWithBalance());
        // The splash's read and the lobby's own.
        QVERIFY(runUntil([&] { return requestsTo("/api/profile/").size() == 2; }));
        // A stored token must be enough by itself: the lobby is reached without any login request.
        QCOMPARE(requestsTo("/api/login").size(), 0);
    }

    // The four-letter text "null" is a non-empty string, yet it has to count as no token. The
    // absence of profile reads shows that it was not even tried against the server.
    void tokenTextNullMeansNoSession() {
        settings.setValue("token", "null");
        startApp();
        QVERIFY(runUntil([&] { return topName() == "/login"; }));
        QCOMPARE(requestsTo("/api/profile/").size(), 0);
    }

    void blockedAccountShowsItsDialogAndOkReturnsToLogin() {
        storeSessionOnThisTerminal();
        // The block is set after the session is stored and before the start, so the app comes up
        // with a valid token and learns of the block from the server.
        server.setBlocked("demo", true);
        startApp();
        QVERIFY(runUntil([&] { return openSessionDialog() != nullptr; }));
        SessionDialog* dialog = openSessionDialog();
        QCOMPARE(dialog->title(), QString("User Blocked"));
        screenshot("dialog_user_blocked_1920x1080");
        // Cleared before the tap so that the three logout posts counted below can only come from
        // OK.
        server.clearRequests();
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        // Depth 1 means the whole stack was replaced, splash included. After an ordinary login the
        // splash stays beneath and the depth is 2.
        QVERIFY(runUntil([&] { return topName() == "/login" && nav()->depth() == 1; }));
        QVERIFY(!settings.values().contains("token"));
        // The three lobby games' leave operations each post "0" with the token.
        QVERIFY(runUntil([&] { return requestsTo("/api/logout").size() == 3; }));
        for (const auto& r : requestsTo("/api/logout"))
            QCOMPARE(r.toObject().value("body").toString(), QString("{\"user_id\":\"1\",\"status\":\"0\"}"));
    }

    void sessionTakenOverBlocksTheGameAndOkEndsIt() {
        storeSessionOnThisTerminal();
        startApp();
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        // Done only once the lobby is loaded, so the takeover is discovered by the tile tap and
        // not during start-up.
        server.loginElsewhere("demo", "another-terminal");
        QTest::mouseClick(lobby->tileWidget(0), Qt::LeftButton);
        QVERIFY(runUntil([&] { return openSessionDialog() != nullptr; }));
        QCOMPARE(openSessionDialog()->title(), QString("Session Expired"));
        QCOMPARE(openSessionDialog()->content(), QString("Someone else has logged in with your username and "
                                                         "password.\nPlease login again to continue."));
        // The session check must stop the visit, so the game page may not be on top beside the
        // dialog.
        QVERIFY(!topContent<LuckyCard12>());
        screenshot("dialog_session_expired_1920x1080");
        QTest::mouseClick(openSessionDialog()->okButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return topName() == "/login" && nav()->depth() == 1; }));
        QVERIFY(runUntil([&] { return requestsTo("/api/logout").size() == 3; }));
        QVERIFY(!settings.values().contains("token"));
    }

    void tileOpensTheGameAndPostsStatusOne() {
        openFirstTile();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(runUntil([&] { return requestsTo("/api/logout").size() == 1; }));
        // Compared as raw text, so the key order and the quotes around the numbers are part of
        // what is checked.
        QCOMPARE(requestsTo("/api/logout")[0].toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"status\":\"1\"}"));
        // The lobby replaced itself with the game page.
        QCOMPARE(nav()->depth(), 2);
    }

    void leavingAGameReturnsToANewLobby() {
        storeSessionOnThisTerminal();
        startApp();
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        // A QPointer turns null when its object is destroyed, which is how the end of the first
        // lobby is seen below without touching freed memory.
        QPointer<DashBoardScreen> firstLobby(lobby);
        QTest::mouseClick(lobby->tileWidget(0), Qt::LeftButton);
        QVERIFY(runUntil([&] { return topContent<LuckyCard12>() != nullptr; }));
        QVERIFY(runUntil([&] { return requestsTo("/api/logout").size() == 1; }));
        // Taken as a baseline before leaving, so that the wait below proves the new lobby reads
        // the profile again.
        const int profileReads = requestsTo("/api/profile/").size();
        // The back action asks first; "Yes" leaves and opens a fresh lobby over the game page.
        QTest::keyClick(topContent<LuckyCard12>(), Qt::Key_Escape);
        auto* dialog = topContent<ConfirmationPopUp>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        QVERIFY(!firstLobby); // a new page, not the one the tile replaced
        QVERIFY(runUntil([&] { return requestsTo("/api/logout").size() == 2; }));
        QCOMPARE(requestsTo("/api/logout")[1].toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"status\":\"0\"}"));
        QVERIFY(runUntil([&] { return requestsTo("/api/profile/").size() > profileReads; }));
        // The stack is now splash, game, lobby, so depth 3 minus 2 is index 1: the game page just
        // left is still there beneath the new lobby.
        QCOMPARE(nav()->routes().at(nav()->depth() - 2)->content()->metaObject()->className(),
                 LuckyCard12::staticMetaObject.className());
    }

    // The page a visit left beneath the lobby goes when the next visit starts: the stack holds
    // the splash and the new game page again, and the left page's teardown posts nothing.
    void theNextVisitTakesTheLeftPageDown() {
        openFirstTile();
        if (QTest::currentTestFailed())
            return;
        QPointer<LuckyCard12> left(topContent<LuckyCard12>());
        QTest::keyClick(left, Qt::Key_Escape);
        QVERIFY(topContent<ConfirmationPopUp>());
        QTest::mouseClick(topContent<ConfirmationPopUp>()->yesButton(), Qt::LeftButton);
        QVERIFY(waitForLobbyWithBalance());
        QVERIFY(runUntil([&] { return requestsTo("/api/logout").size() == 2; }));
        // Leaving does not destroy the page; it stays as the middle of three routes until another
        // game is opened.
        QVERIFY(left);
        QCOMPARE(nav()->depth(), 3);

        QTest::mouseClick(topContent<DashBoardScreen>()->tileWidget(1), Qt::LeftButton);
        QVERIFY(runUntil([&] { return topContent<LuckyCardNew>() != nullptr; }));
        // Waited for instead of checked at once, because the left page may be destroyed later than
        // the new one appears.
        QVERIFY(runUntil([&] { return !left; }));
        QCOMPARE(nav()->depth(), 2);
        QVERIFY(qobject_cast<SplashScreen*>(nav()->routes().first()->content()));
        QVERIFY(runUntil([&] { return requestsTo("/api/logout").size() == 3; }));
        // Real time for a late post to arrive. Waiting for a count of 3 would already be satisfied
        // before an unwanted fourth request came in.
        QTest::qWait(200);
        QStringList statuses;
        for (const QJsonValue& r : requestsTo("/api/logout"))
            statuses << test::bodyOf(r).value("status").toString();
        // Opening the first game, leaving it, opening the second. A post from the left page's
        // teardown would add a fourth entry and fail the comparison.
        QCOMPARE(statuses, QStringList({"1", "0", "1"}));
    }

    void logoutReturnsToLoginAndReleasesTheAudio() {
        storeSessionOnThisTerminal();
        startApp();
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        QTest::mouseClick(lobby->lockIcon(), Qt::LeftButton);
        auto* dialog = topContent<ExitPopUp>();
        QVERIFY(dialog);
        QCOMPARE(dialog->message(), QString("Are you sure You want to Logout?"));
        screenshot("dialog_logout_1920x1080");
        QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
        // Compares pointers, so "No" must uncover the very same lobby and not build a new one.
        QCOMPARE(topContent<DashBoardScreen>(), lobby);
        QTest::mouseClick(lobby->lockIcon(), Qt::LeftButton);
        // Cleared between opening the dialog and confirming it, so that any request counted below
        // belongs to the logout itself.
        server.clearRequests();
        QTest::mouseClick(topContent<ExitPopUp>()->yesButton(), Qt::LeftButton);
        QVERIFY(runUntil([&] { return topName() == "/login" && nav()->depth() == 1; }));
        QVERIFY(!settings.values().contains("token"));
        auto* toast = qobject_cast<QLabel*>(Utils::toastEntry.data());
        QVERIFY(toast);
        QCOMPARE(toast->text(), QString("User logged out successfully"));
        // Nothing went to the server.
        QTest::qWait(50);
        QCOMPARE(server.requests().size(), 0);
        // The players are released some time after the login page appears, so up to 1 s of virtual
        // time is allowed for it.
        QVERIFY(runUntil([&] { return AudioController::audioPlayers() == nullptr; }, 1s));
    }

    void quitDialogFromTheCloseIcon() {
        storeSessionOnThisTerminal();
        startApp();
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        QTest::mouseClick(lobby->closeIcon(), Qt::LeftButton);
        auto* dialog = topContent<AppExitPopUp>();
        QVERIFY(dialog);
        screenshot("dialog_quit_1920x1080");
        QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
        QCOMPARE(topContent<DashBoardScreen>(), lobby);
        // The minimize icon does nothing.
        QTest::mouseClick(lobby->minimizeIcon(), Qt::LeftButton);
        QCOMPARE(topContent<DashBoardScreen>(), lobby);
    }

    // Three ways to fail: an error status, an answer that never comes and a server that cannot be
    // reached. All must end the same way, on the login page with no toast and no token.
    void loginAgainstAFailingServer_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("500") << "500";
        QTest::newRow("hangs past 30 s") << "hang";
        QTest::newRow("down") << "down";
    }

    void loginAgainstAFailingServer() {
        QFETCH(QString, mode);
        if (mode == "500")
            server.fault({{"path", "/api/login"}, {"status", 500}, {"body", "{}"}});
        if (mode == "hang")
            server.fault({{"path", "/api/login"}, {"hang", true}});
        if (mode == "down")
            gameUrl = "http://127.0.0.1:1";
        // Comes after the fault is set, because startApp installs the environment with the gameUrl
        // of that moment.
        startApp();
        // The entry is static and outlives the app, so one left by an earlier test would fail the
        // check for no toast.
        Utils::toastEntry = nullptr;
        loginThroughThePage("demo", "demo123");
        auto& auth = appInstance<AuthViewModel>();
        if (mode == "hang") {
            // The zero limit keeps virtual time where it is, so none of the request's 30 s are
            // used up before the explicit advance below.
            QVERIFY(runUntil([&] { return auth.loading(); }, 0ms));
            QTest::qWait(200);
            // Still loading after 200 ms of real time, which shows that only the virtual timeout
            // can end a hanging request.
            QVERIFY(auth.loading());
            QVERIFY(!topContent<LoginScreen>()->loginButton()->isTitleShown());
            scheduler.advance(30s);
        }
        QVERIFY(runUntil([&] { return !auth.loading(); }, 0ms));
        QTest::qWait(100);
        QCOMPARE(topName(), QString("/login"));
        QVERIFY(!Utils::toastEntry);
        QVERIFY(!settings.values().contains("token"));
        // init does not touch gameUrl, so the working URL is put back here for the tests that
        // follow.
        gameUrl = server.mainUrl();
    }

    void metricsAndRoutes() {
        // Exactly at the boundary: a width of 1000 is not wide, and 1001 below is.
        startApp(QSize(1000, 700));
        QCOMPARE(screenWidth, 1000.0);
        QCOMPARE(deviceWidth, 1000.0);
        QVERIFY(!isWideScreen);
        ProfileViewModel* before = &appInstance<ProfileViewModel>();
        app->resize(1001, 700);
        QCoreApplication::processEvents();
        QVERIFY(isWideScreen);
        // Resizing must not rebuild the shared view models, or the signed-in user's data would be
        // lost with the window's size.
        QCOMPARE(&appInstance<ProfileViewModel>(), before);
        // With a height of 700 the factor gives 0.03 * 700 = 21.
        QCOMPARE(textSize(0.03, 14), 0.03 * 700);
        app->resize(849, 700);
        QCoreApplication::processEvents();
        // At a width of 849 the second argument is returned as it is: 14, although the height
        // still gives 21.
        QCOMPARE(textSize(0.03, 14), 14.0);
        // Names compare exactly, case included.
        Route* r = nav()->pushNamed("/Login");
        QVERIFY(r);
        QCOMPARE(r->content()->objectName(), QString("noRouteFound"));
        QCOMPARE(r->content()->findChild<QLabel*>("noRouteText")->text(), QString("No Route Found!"));
        nav()->pop();
        // An empty name pushes nothing and returns null, unlike an unknown name, which gets a page
        // of its own.
        QVERIFY(!nav()->pushNamed(QString()));
        // The exact number of registered entries, to be changed together with the registrations.
        QCOMPARE(app->registry()->size(), 45);
    }

    // The lobby's name and a toast show server text as it is, not as markup.
    void lobbyAndToastShowMarkupAsText() {
        storeSessionOnThisTerminal();
        startApp(QSize(1280, 720));
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        const QString markup = QStringLiteral("<h1>big</h1><img src=x>");
        // Set directly on the shared view model, so the text reaches the label without a server
        // account of that name.
        appInstance<ProfileViewModel>().setUserName(markup);
        auto* greeting = lobby->findChild<QLabel*>("welcome");
        auto* name = lobby->findChild<QLabel*>("welcomeName");
        QVERIFY(greeting && name);
        QCOMPARE(lobby->welcomeText(), QStringLiteral("Welcome : ") + markup);
        QCOMPARE(name->text(), markup);
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(greeting->textFormat(), Qt::PlainText);
        // The name follows the greeting on one line of the header.
        QVERIFY(name->x() >= greeting->geometry().right());
        // The header is a tenth of the 720 px height, so the name's lower edge must lie above 72;
        // a label that rendered the heading or wrapped could grow past it.
        QVERIFY(name->geometry().bottom() < int(0.1 * 720));
        Utils::show(markup, lobby);
        screenshot("lobby_markup_name_and_toast_1280x720");
    }

    // The window takes its screen's geometry itself (no window manager has to honour the
    // full-screen request) and follows the screen when its geometry changes.
    void windowFillsItsScreen() {
        // Does not use startApp, whose explicit resize would hide whether the window finds its
        // size by itself.
        installEnv();
        app = new MyApp;
        app->showOnScreen();
        QVERIFY(QTest::qWaitForWindowExposed(app));
        QScreen* screen = app->screen();
        QVERIFY(screen);
        QCOMPARE(screen, QGuiApplication::primaryScreen());
        const QRect area = screen->geometry();
        QCOMPARE(app->geometry(), area);
        QCOMPARE(screenWidth, double(area.width()));
        QCOMPARE(screenHeight, double(area.height()));

        const QRect larger(0, 0, area.width() + 224, area.height() + 168);
        // The signal is emitted by hand with a made-up size, since the screen itself does not
        // change. An 800 by 600 screen, for example, would be announced as 1024 by 768. The
        // handler therefore has to use the rectangle it is given.
        emit screen->geometryChanged(larger);
        QCoreApplication::processEvents();
        QCOMPARE(app->geometry(), larger);
        QCOMPARE(screenWidth, double(larger.width()));
        emit screen->geometryChanged(area);
        QCoreApplication::processEvents();
        QCOMPARE(app->geometry(), area);
        // The page stack must follow the window back too. Its geometry is relative to the window,
        // hence the origin at 0,0.
        QCOMPARE(nav()->geometry(), QRect(QPoint(), area.size()));
    }

    // Each dialog is popped before the next one opens, so every picture shows a single dialog over
    // the same lobby.
    void narrowScreenshots() {
        storeSessionOnThisTerminal();
        startApp(QSize(800, 600));
        screenshot("splash_800x600");
        QVERIFY(runUntil([&] { return topName() == "/dashboard"; }));
        DashBoardScreen* lobby = waitForLobbyWithBalance();
        QVERIFY(lobby);
        screenshot("lobby_800x600");
        QTest::mouseClick(lobby->closeIcon(), Qt::LeftButton);
        screenshot("dialog_quit_800x600");
        nav()->pop();
        QTest::mouseClick(lobby->lockIcon(), Qt::LeftButton);
        screenshot("dialog_logout_800x600");
        nav()->pop();
        // Called directly, so both session dialogs can be drawn without bringing the server into
        // those states.
        ProfileViewModel::showSessionExpiredDialog(PageContext(lobby));
        screenshot("dialog_session_expired_800x600");
        nav()->pop();
        ProfileViewModel::showSessionExpiredDialog(
            PageContext(lobby), QString("User Blocked"),
            QString("The user has been blocked by admin.\nplease contact with admin to continue."));
        screenshot("dialog_user_blocked_800x600");
        nav()->pop();
        nav()->pushNamed("/login");
        // The null check comes first because the login page may not be on top yet when the
        // condition is first tried.
        QVERIFY(runUntil(
            [&] { return topContent<LoginScreen>() && topContent<LoginScreen>()->deviceId().has_value(); }));
        screenshot("login_800x600");
    }
};

// Supplies main with the application object the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(E2EShellTest)
#include "test_e2e_shell.moc"
