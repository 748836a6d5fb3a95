/*
 * Runs the shell's view models, login page, lobby, marquee, toasts and banners as Qt Test slots
 * against a local server object that records requests and can be told to misbehave. The server
 * starts once; before each test its state, the settings and the request log are cleared, and a new
 * window, root scope and navigator are built, all dropped again afterwards. A test arranges server
 * faults and settings, acts through clicks, keys or direct view model calls, then compares
 * requests, settings, routes, toast and pixels. Tests about time install a local manual scheduler
 * and must put the member one back before the local one goes out of scope.
 */
#include "common/async_test.h"
#include "common/page_paints.h"
#include "common/paint_counter.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/info/info_table.h"
#include "helper/app_exception.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/fonts.h"
#include "platform/settings_store.h"
#include "shell/auth/login_screen.h"
#include "shell/dash_board_screen.h"
#include "shell/marquee.h"
#include "shell/session_dialog.h"
#include "shell/utils.h"
#include "shell/view_model/auth_view_model.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "shell/widgets/app_btn.h"
#include "shell/widgets/text_widgets.h"
#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QStaticText>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace vg;

namespace {

// A blank page for tests that need a route with a live widget in it but nothing of its content.
class PlainPage : public Page {};

// Walks the routes and takes the first session dialog found. An empty string means that none is
// up, which is what the data rows with an empty dialog column expect.
QString dialogTitle(Navigator* nav) {
    for (Route* r : nav->routes())
        if (auto* d = qobject_cast<SessionDialog*>(r->content()))
            return d->title();
    return {};
}

// The same walk as dialogTitle, giving the dialog itself so that its text and button can be
// reached. Null when none is up, so callers first check the title or the pointer.
SessionDialog* sessionDialog(Navigator* nav) {
    for (Route* r : nav->routes())
        if (auto* d = qobject_cast<SessionDialog*>(r->content()))
            return d;
    return nullptr;
}

// Reads the toast through the static entry in Utils. A missing label and a hidden one both give an
// empty string, so an empty result means nothing is on show, not that a toast carries no text.
QString toastText() {
    auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
    return label && !label->isHidden() ? label->text() : QString();
}

// A QLabel left at its default Qt::AutoText takes this for rich text and hides the tags, so the
// string tells a label set to plain text from one that is not.
const QString kMarkup = QStringLiteral("<h1>big</h1><img src=x>");

// One value for each place where outside text ends up in a label; serverTextIsShownAsIs builds the
// matching widget in its switch. A new value needs a case there, a data row, and a look at the
// expected label count.
enum class LabelKind {
    Toast,
    TextWidget,
    ElidedTextWidget,
    TextWidget16,
    SessionDialog,
    InfoCell,
    InfoTable,
    InfoEmpty
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the enum in a QVariant. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(LabelKind)

// The shell's view models and the login page against the stand-in server.
class ShellTest : public QObject {
    Q_OBJECT
    StandInServer server;
    // The scheduler in use unless a test installs its own. The environment keeps its address, so
    // it is a member and outlives each test.
    TimerScheduler timers;
    // The environment points at this object, so init empties it by assignment, which keeps the
    // address valid.
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    // The root scope and the navigator are built on this window, and cleanup deletes just the
    // window.
    QWidget* window = nullptr;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    // Read anew by init for each test; it takes the place of $DEV in the canned bodies and
    // expected requests.
    QString deviceId;

    // Builds the whole environment again rather than changing one field, so that swapping the
    // scheduler leaves settings, audio and server address as they were. The server must have been
    // started by then, since its address is read here.
    void installEnv(Scheduler* s) {
        Environment e;
        e.scheduler = s;
        e.settings = &settings;
        e.audio = &audio;
        e.gameApiUrl = server.mainUrl();
        installEnvironment(e);
    }

    // Pushes a blank page under the given name and returns the widget now on top, ready for a
    // PageContext or as the page a toast is asked from.
    QWidget* pushPage(const QString& name) {
        nav->push(new Route(Route::Kind::Page, new PlainPage, name));
        return nav->top()->content();
    }

    // Filters the server's log by exact path and keeps its order, so index 0 is the oldest match.
    // A prefix does not match: "/api/profile/" does not find a request to "/api/profile/1".
    QJsonArray requestsTo(const QString& path) {
        QJsonArray out;
        for (const auto& r : server.requests())
            if (r.toObject().value("path").toString() == path)
                out.append(r);
        return out;
    }

    // The lobby's tiles with the three games' pictures, until the guard goes.
    const QStringList lobbyTileImages{"assets/category/lucky_12.png", "assets/category/lucky_card.png",
                                      "assets/category/triple_chance_cat.png"};
    // Sets the static tile list and returns a guard that empties it again. Callers must hold the
    // guard in a named variable, as a discarded one would clear the tiles at once, and must call
    // this before they build the lobby. The tiles open plain widgets, so no game is needed.
    auto showLobbyTiles() {
        QList<GameTile> games;
        for (const QString& image : lobbyTileImages)
            games.append({image, [] { return new QWidget; }});
        DashBoardScreen::setGameTiles(games);
        return qScopeGuard([] { DashBoardScreen::setGameTiles({}); });
    }

private slots:
    // Started once for all tests; init resets it instead of starting another. Qt Test runs none of
    // the other slots if this check fails.
    void initTestCase() { QVERIFY(server.start()); }

    // Runs before each test and each data row. Settings are emptied and the environment installed
    // before the view models and the device id are asked for, so nothing carries over from the row
    // before.
    void init() {
        server.reset();
        server.clearRequests();
        settings = MemorySettingsStore();
        installEnv(&timers);
        window = new QWidget;
        window->resize(1280, 720);
        updateScreenMetrics(1280, 720);
        root = new Scope(window);
        root->provide<UserViewModel>();
        root->provide<ProfileViewModel>();
        root->provide<AuthViewModel>();
        root->provide<LogoutViewModel>();
        Scope::setRoot(root);
        nav = new Navigator(window);
        nav->resize(window->size());
        // "/login" gives the real login page and every other name a blank one. A login that
        // succeeds can then be told by the name "/dashboard" on the top route, without building
        // the lobby.
        nav->setRouteFactory([](const QString& name) -> Route* {
            if (name == "/login")
                return new Route(Route::Kind::Page, new LoginScreen, name);
            return new Route(Route::Kind::Page, new PlainPage, name);
        });
        window->show();
        // The settings are empty at this point, so this call makes a new id and stores it; later
        // calls in the same test read that one back.
        deviceId = test::runTask(UserViewModel::getDeviceId());
    }

    // Runs after failed tests too, so whatever a test leaves behind in static state has to be
    // undone here or in init, not at the test's end alone.
    void cleanup() {
        delete window;
        // No event loop runs between two tests, so objects given to deleteLater would otherwise
        // live on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        // The hook is static, and sessionDialogOkEndsTheSession installs a lambda that refers to a
        // local list. Left in place, it would outlive that list.
        ProfileViewModel::setLeaveOperations({});
    }

    void deviceIdIsMadeOnceAndKept() {
        // A random UUID has 4 as the first digit of its third group and 8, 9, a or b as the first
        // of its fourth. The pattern also asks for lower case and no braces, which QUuid::toString
        // adds by default.
        QRegularExpression uuid4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
        QVERIFY(uuid4.match(deviceId).hasMatch());
        QCOMPARE(test::runTask(UserViewModel::getDeviceId()), deviceId);
        // Equal answers alone could come from a value kept in memory; this shows that the id was
        // written to the settings, where a later run finds it.
        QCOMPARE(settings.values().value("device_id"), deviceId);
    }

    // The test seeds the profile with the name "before" and a balance of 7, so "before" and "7.00"
    // in a row mean that the answer wrote nothing. "throws" in the result column means the call
    // must end in an exception; an empty result is a normal return without a device id.
    void profileRead_data() {
        QTest::addColumn<QString>("setup");  // what the server is made to do
        QTest::addColumn<QString>("body");   // a canned answer, or empty for the real one
        QTest::addColumn<QString>("result"); // "device" or ""
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("dialog");

        QTest::newRow("bound to this terminal") << ""
                                                << ""
                                                << "device"
                                                << "demo"
                                                << "1250.00"
                                                << "";
        QTest::newRow("blocked") << "blocked"
                                 << ""
                                 << ""
                                 << "demo"
                                 << "1250.00"
                                 << "User Blocked";
        QTest::newRow("another terminal") << "elsewhere"
                                          << ""
                                          << ""
                                          << "demo"
                                          << "1250.00"
                                          << "Session Expired";
        // A fractional wallet is kept as a decimal: 150.5 reads back as "150.50". $DEV is replaced
        // by this terminal's id, so the device matches and no dialog comes up.
        QTest::newRow("decimal wallet, status 1") << ""
                                                  << "{\"success\":true,\"data\":{\"username\":\"N\","
                                                     "\"wallet\":150.5,\"status\":1,\"device_id\":\"$DEV\"}}"
                                                  << "device"
                                                  << "N"
                                                  << "150.50"
                                                  << "";
        QTest::newRow("not success") << ""
                                     << "{\"success\":false,\"message\":\"no\"}"
                                     << ""
                                     << "before"
                                     << "7.00"
                                     << "";
        // The flag has to be a JSON boolean. The text "true" is an error here, not a refusal, and
        // leaves the profile as it was.
        QTest::newRow("success as text") << ""
                                         << "{\"success\":\"true\"}"
                                         << "throws"
                                         << "before"
                                         << "7.00"
                                         << "";
        // Success without data still overwrites the profile: the name turns into the text "null"
        // and the balance into zero. No dialog is shown.
        QTest::newRow("no data") << ""
                                 << "{\"success\":true}"
                                 << ""
                                 << "null"
                                 << "0.00"
                                 << "";
        // A missing device id counts as a different terminal, so the session dialog comes up, but
        // the name and the wallet of 3 have been taken over by then.
        QTest::newRow("no device id") << ""
                                      << "{\"success\":true,\"data\":{\"username\":\"N\",\"wallet\":3}}"
                                      << ""
                                      << "N"
                                      << "3.00"
                                      << "Session Expired";
        // A name of the wrong type fails before anything is written, and the missing device id is
        // not reached: no dialog, and name and balance stay.
        QTest::newRow("username a number") << ""
                                           << "{\"success\":true,\"data\":{\"username\":5}}"
                                           << "throws"
                                           << "before"
                                           << "7.00"
                                           << "";
        QTest::newRow("data a list") << ""
                                     << "{\"success\":true,\"data\":[]}"
                                     << "throws"
                                     << "before"
                                     << "7.00"
                                     << "";
        // The name is written and the balance is not, so "N" stands beside the old "7.00".
        // Although the device id matches, the result is empty, with neither an exception nor a
        // dialog.
        QTest::newRow("wallet not a number") << ""
                                             << "{\"success\":true,\"data\":{\"username\":\"N\",\"wallet\":"
                                                "\"abc\",\"status\":1,\"device_id\":\"$DEV\"}}"
                                             << ""
                                             << "N"
                                             << "7.00"
                                             << "";
        QTest::newRow("404") << "404"
                             << ""
                             << "throws"
                             << "before"
                             << "7.00"
                             << "";
    }

    // Each row gets the account bound to this terminal first, then applies its own setup or canned
    // body on top, runs one profile read and compares result, profile and dialog.
    void profileRead() {
        QFETCH(QString, setup);
        QFETCH(QString, body);
        QFETCH(QString, result);
        QFETCH(QString, name);
        QFETCH(QString, balance);
        QFETCH(QString, dialog);

        // The token is the user's id as text and becomes the last part of the profile path.
        settings.setValue("token", "1");
        // Binds the account to this terminal, so that a row without a setup gets a matching device
        // id from the real answer. The "elsewhere" row overrides the binding just below.
        server.control("POST", "/control/login-elsewhere",
                       QJsonObject{{"username", "demo"}, {"device_id", deviceId}});
        if (setup == "blocked")
            server.setBlocked("demo", true);
        if (setup == "elsewhere")
            server.loginElsewhere("demo", "another-terminal");
        if (setup == "404")
            server.fault({{"path", "/api/profile/*"}, {"status", 404}, {"body", "{\"message\":\"x\"}"}});
        if (!body.isEmpty())
            server.fault({{"path", "/api/profile/*"}, {"body", QString(body).replace("$DEV", deviceId)}});

        QWidget* page = pushPage("/dashboard");
        auto& profile = appInstance<ProfileViewModel>();
        // Seeds that differ from every server answer, so an untouched field can be told from one
        // written with a new value.
        profile.setUserName("before");
        profile.setBalance(Points::integer(7));
        // Counts change signals from here on; the seeding above is not included. A read that
        // throws must leave the count at 0, so that no view redraws from a failed answer.
        int notified = 0;
        connect(&profile, &ProfileViewModel::changed, this, [&] { ++notified; });

        if (result == "throws") {
            QVERIFY_THROWS_EXCEPTION(std::exception, test::runTask(profile.profileApi(PageContext(page))));
            QCOMPARE(notified, 0);
        } else {
            const QString got = test::runTask(profile.profileApi(PageContext(page)));
            // Translates the column: "device" stands for the id made in init, which no static row
            // can know.
            QCOMPARE(got, result == "device" ? deviceId : QString());
        }
        QCOMPARE(profile.userName(), name);
        QCOMPARE(profile.balance().twoDecimals(), balance);
        QCOMPARE(dialogTitle(nav), dialog);
        // The title comparison above returns from the test on a mismatch, so the dialog is known
        // to exist when its text is read here.
        if (dialog == "Session Expired")
            QCOMPARE(sessionDialog(nav)->content(),
                     QString("Someone else has logged in with your username and password.\nPlease login "
                             "again to continue."));
        if (dialog == "User Blocked")
            QCOMPARE(sessionDialog(nav)->content(),
                     QString("The user has been blocked by admin.\nplease contact with admin to continue."));
    }

    // Without a stored token the read ends in NoSessionError before anything goes out.
    void profileWithoutTokenSendsNothing() {
        QWidget* page = pushPage("/dashboard");
        QVERIFY_THROWS_EXCEPTION(
            NoSessionError, test::runTask(appInstance<ProfileViewModel>().profileApi(PageContext(page))));
        // Neither count can be negative, so a sum of 0 means that the whole log is empty, whatever
        // the path.
        QCOMPARE(requestsTo("/api/profile/").size() + server.requests().size(), 0);
    }

    // The token is data and must stay within its own path segment. Unescaped, "/../" would change
    // the path, "?" would start a query and "&" a second parameter.
    void profileTokenIsEncodedIntoOnePathSegment() {
        settings.setValue("token", "1/../x?y=1&z");
        QWidget* page = pushPage("/dashboard");
        test::runTask(appInstance<ProfileViewModel>().profileApi(PageContext(page)));
        const QJsonArray all = server.requests();
        QCOMPARE(all.size(), 1);
        // Compares the raw url: "/" becomes %2F, "?" %3F, "=" %3D and "&" %26, while the dots stay
        // as they are.
        QCOMPARE(all[0].toObject().value("url").toString(), QString("/api/profile/1%2F..%2Fx%3Fy%3D1%26z"));
    }

    // The delayed answer arrives after the page was popped. The task must then end normally with
    // an empty result and leave the shared profile alone.
    void profileEndsQuietlyWhenThePageIsGoneMeanwhile() {
        settings.setValue("token", "1");
        server.fault({{"path", "/api/profile/*"}, {"delayMs", 300}});
        // A page beneath, so that the pop below leaves the navigator with something to show.
        pushPage("/base");
        QWidget* page = pushPage("/dashboard");
        auto& profile = appInstance<ProfileViewModel>();
        profile.setUserName("before");
        // The context is made while the page is alive; the task is held and awaited after the pop,
        // when the page it refers to is gone.
        auto task = profile.profileApi(PageContext(page));
        nav->pop();
        QCOMPARE(test::runTask(std::move(task)), QString());
        QCOMPARE(profile.userName(), QString("before"));
    }

    // Follows an expired session to its end: the profile read raises the dialog, OK runs the leave
    // hook, the token is dropped and the login page becomes the sole route.
    void sessionDialogOkEndsTheSession() {
        settings.setValue("token", "1");
        server.loginElsewhere("demo", "another-terminal");
        QStringList left;
        // Stands in for what the shell does on leaving a page. It notes whether the page is still
        // alive when called and posts status "0" through the logout view model without waiting for
        // the answer.
        ProfileViewModel::setLeaveOperations([&](PageContext p) {
            left << (p.alive() ? "alive" : "dead");
            appInstance<LogoutViewModel>().logoutApi("0", p);
        });
        pushPage("/splash");
        QWidget* page = pushPage("/dashboard");
        test::runTask(appInstance<ProfileViewModel>().profileApi(PageContext(page)));
        SessionDialog* dialog = sessionDialog(nav);
        QVERIFY(dialog);
        // The barrier does not close it.
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top()->content(), dialog);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        // The hook ran exactly once, and before the routes were taken down.
        QCOMPARE(left, QStringList({"alive"}));
        QVERIFY(!settings.values().contains("token"));
        // Splash, dashboard and dialog are all gone, so there is no page to go back to from the
        // login.
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(nav->top()->name(), QString("/login"));
        // The "0" post read the token before it was removed.
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/logout").size() == 1; }));
        // Parsed before comparing, so the order of the keys does not matter here; gameStatusPost
        // pins the exact text.
        QCOMPARE(
            QJsonDocument::fromJson(requestsTo("/api/logout")[0].toObject().value("body").toString().toUtf8())
                .object(),
            QJsonObject({{"user_id", "1"}, {"status", "0"}}));
    }

    // The kind follows the balance, not the operand: integer 12 less 5 stays an integer 7, and
    // decimal 7.5 plus 5 stays a decimal, shown as "12.50".
    void balanceArithmeticKeepsItsKind() {
        auto& profile = appInstance<ProfileViewModel>();
        profile.setBalance(Points::integer(12));
        profile.deductBalance(5);
        QVERIFY(profile.balance().isInteger());
        QCOMPARE(profile.balance().toDouble(), 7.0);
        profile.setBalance(Points::decimal(7.5));
        profile.addBalance(5);
        QVERIFY(!profile.balance().isInteger());
        QCOMPARE(profile.balance().twoDecimals(), QString("12.50"));
    }

    // An empty body means the server's own answer. A refusal without a message shows the text
    // "null", and an answer that is not JSON shows nothing.
    void gameStatusPost_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("success") << ""
                                 << "";
        QTest::newRow("refused") << "{\"success\":false,\"message\":\"Denied\"}"
                                 << "Denied";
        QTest::newRow("refused without message") << "{\"success\":false}"
                                                 << "null";
        QTest::newRow("not json") << "<html>"
                                  << "";
    }

    // Awaits the task form of the logout call, so the toast and the request log are complete when
    // they are compared.
    void gameStatusPost() {
        QFETCH(QString, body);
        QFETCH(QString, toast);
        settings.setValue("token", "1");
        if (!body.isEmpty())
            server.fault({{"path", "/api/logout"}, {"body", body}});
        QWidget* page = pushPage("/dashboard");
        // The entry is static and could still hold a toast from an earlier test or row, which
        // toastText would report as this one's.
        Utils::toastEntry = nullptr;
        test::runTask(appInstance<LogoutViewModel>().logoutApiTask("1", PageContext(page)));
        QCOMPARE(toastText(), toast);
        // Compared as text, which pins the key order and that both values are strings. The status
        // is the first argument of the call.
        QCOMPARE(requestsTo("/api/logout")[0].toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"status\":\"1\"}"));
    }

    // The login page: both submit paths, their exact bodies and the answers.
    void loginBodies_data() {
        // Bodies are compared as text, so key order counts, and so does the absence of device_name
        // on the Enter path. The button turns " demo " into "demo"; Enter keeps the spaces.
        QTest::addColumn<bool>("enterKey");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LOGIN trims and names the device")
            << false
            << "{\"username\":\"demo\",\"password\":\"demo123\",\"device_id\":\"$DEV\",\"device_name\":"
               "\"Windows PC\"}";
        QTest::newRow("Enter sends as typed, no device name")
            << true << "{\"username\":\" demo \",\"password\":\"demo123 \",\"device_id\":\"$DEV\"}";
    }

    void loginBodies() {
        QFETCH(bool, enterKey);
        QFETCH(QString, expected);
        nav->pushNamed("/splash");
        auto* login = qobject_cast<LoginScreen*>(nav->pushNamed("/login")->content());
        // The page learns its device id some time after it opens, and both bodies carry it, so the
        // fields are filled and submitted once it is there.
        QVERIFY(test::spinUntil([&] { return login->deviceId().has_value(); }));
        login->userNameController()->setText(" demo ");
        login->passwordController()->setText("demo123 ");
        if (enterKey)
            QTest::keyClick(login->userNameController(), Qt::Key_Enter); // numpad Enter
        else
            QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        // Both conditions are needed: loading() is also false before the submit has begun, and a
        // logged request alone does not mean that its answer has been handled.
        QVERIFY(test::spinUntil(
            [&] { return requestsTo("/api/login").size() == 1 && !appInstance<AuthViewModel>().loading(); }));
        const QJsonArray logins = requestsTo("/api/login");
        QCOMPARE(logins[0].toObject().value("body").toString(), QString(expected).replace("$DEV", deviceId));
        QCOMPARE(logins[0].toObject().value("headers").toObject().value("content-type").toString(),
                 QString("application/json; charset=UTF-8"));
        if (enterKey) {
            // The server knows no user " demo ": refused, the page stays.
            QCOMPARE(nav->top()->content(), login);
            QVERIFY(!settings.values().contains("token"));
            return;
        }
        // The route may change a little after loading() falls, hence another wait instead of a
        // direct comparison.
        QVERIFY(test::spinUntil([&] { return nav->top()->name() == "/dashboard"; }));
        QCOMPARE(settings.values().value("token"), QString("1"));
        // The login page was replaced; the splash stays beneath.
        QCOMPARE(nav->depth(), 2);
    }

    // An empty fault leaves the real server to refuse the wrong password. Refusals show the
    // message, or "null" without one; a null answer, an HTTP error and text that is not JSON show
    // no toast at all.
    void loginAnswers_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << QJsonObject{} << "Invalid username or password";
        QTest::newRow("refused without message") << QJsonObject{{"body", "{\"success\":false}"}} << "null";
        // Unlike in a profile read, a success flag given as text is no error here: it counts as a
        // refusal, and the message "m" is shown.
        QTest::newRow("success as text")
            << QJsonObject{{"body", "{\"success\":\"true\",\"message\":\"m\"}"}} << "m";
        QTest::newRow("null answer") << QJsonObject{{"body", "null"}} << "";
        QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}, {"body", "{}"}} << "";
        QTest::newRow("not JSON") << QJsonObject{{"body", "<html>"}} << "";
    }

    void loginAnswers() {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, toast);
        if (!fault.isEmpty()) {
            // The path is added here, so the rows hold just the answer. The "refused" row has an
            // empty fault and installs none.
            fault.insert("path", "/api/login");
            server.fault(fault);
        }
        Utils::toastEntry = nullptr;
        auto* login = qobject_cast<LoginScreen*>(nav->pushNamed("/login")->content());
        QVERIFY(test::spinUntil([&] { return login->deviceId().has_value(); }));
        login->userNameController()->setText("demo");
        login->passwordController()->setText("wrong");
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil(
            [&] { return requestsTo("/api/login").size() == 1 && !appInstance<AuthViewModel>().loading(); }));
        // Leaves time for a late toast or route change, which the rows that expect no toast would
        // otherwise miss.
        QTest::qWait(50);
        QCOMPARE(toastText(), toast);
        QCOMPARE(nav->top()->content(), login);
        QVERIFY(!settings.values().contains("token"));
    }

    // Of a key release, a press, an auto-repeated press and a letter key, the first real press of
    // Return alone may submit, so one request is expected in the end.
    void enterActsOnKeyDownOnly() {
        auto* login = qobject_cast<LoginScreen*>(nav->pushNamed("/login")->content());
        QVERIFY(test::spinUntil([&] { return login->deviceId().has_value(); }));
        login->userNameController()->setText("demo");
        login->passwordController()->setText("x");
        QTest::keyRelease(login, Qt::Key_Return);
        QTest::keyPress(login, Qt::Key_Return, {}, -1);
        // QTest's key functions do not set the auto-repeat flag, so the event is built by hand
        // with its last argument true.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(login, &repeat);
        QTest::keyClick(login, Qt::Key_A);
        QVERIFY(test::spinUntil(
            [&] { return !appInstance<AuthViewModel>().loading() && requestsTo("/api/login").size() >= 1; }));
        // A surplus request could still be on its way when the first one is done; the count is
        // taken after this pause.
        QTest::qWait(100);
        QCOMPARE(requestsTo("/api/login").size(), 1);
    }

    // The delay of 400 ms keeps the first login open while the button and Return are tried again.
    // Both must be ignored, giving one request and one dashboard.
    void secondSubmitWhileOutstandingSendsNothing() {
        server.fault({{"path", "/api/login"}, {"delayMs", 400}});
        nav->pushNamed("/splash");
        auto* login = qobject_cast<LoginScreen*>(nav->pushNamed("/login")->content());
        QVERIFY(test::spinUntil([&] { return login->deviceId().has_value(); }));
        login->userNameController()->setText("demo");
        login->passwordController()->setText("demo123");
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        // The second try counts only if the first is under way, so wait until the view model
        // reports it.
        QVERIFY(test::spinUntil([&] { return appInstance<AuthViewModel>().loading(); }));
        // The button hides its title as long as the login is outstanding.
        QVERIFY(!login->loginButton()->isTitleShown());
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);
        QTest::keyClick(login, Qt::Key_Return);
        QVERIFY(test::spinUntil([&] { return nav->top()->name() == "/dashboard"; }));
        QTest::qWait(100);
        QCOMPARE(requestsTo("/api/login").size(), 1);
        // Splash and dashboard. A second push after the login would give 3.
        QCOMPARE(nav->depth(), 2);
    }

    // Toasts and banners in virtual time.
    void toastTimers() {
        // Time moves only through advance below. The toasts go up at 0, 4 and 10 s of this clock.
        ManualScheduler manual;
        installEnv(&manual);
        QWidget* page = pushPage("/dashboard");
        Utils::show("first", page);
        QCOMPARE(toastText(), QString("first"));
        test::advance(manual, std::chrono::seconds(4));
        Utils::show("second", page);
        QCOMPARE(toastText(), QString("second"));
        // The first call's timer takes the second toast off 5 s after the first call.
        test::advance(manual, std::chrono::seconds(1));
        QCOMPARE(toastText(), QString());
        QVERIFY(!Utils::isToastShown);
        // Lets the second call's own timer, due at 9 s, run out. Otherwise it would take the third
        // toast, shown at 10 s, down too early.
        test::advance(manual, std::chrono::seconds(5));
        Utils::show("third", page);
        // The third toast has no older timer running against it and gets its full 5 s: still up at
        // 14.9 s, gone at 15.1 s.
        test::advance(manual, std::chrono::milliseconds(4900));
        QCOMPARE(toastText(), QString("third"));
        test::advance(manual, std::chrono::milliseconds(200));
        QCOMPARE(toastText(), QString());
        // The local scheduler dies with this function, so the environment must point at the member
        // again.
        installEnv(&timers);
    }

    // Like the toast, a banner is taken down by the first timer to fire, whichever call started
    // it.
    void bannerTimers() {
        ManualScheduler manual;
        installEnv(&manual);
        QWidget* page = pushPage("/game");
        auto bannerUp = [] { return Utils::imageEntry && !Utils::imageEntry->isHidden(); };
        Utils::showImage("assets/logo/zq_logo.png", page);
        QVERIFY(bannerUp());
        // The height is a twentieth of the window's width: 0.05 of 1280 is 64 pixels. The banner
        // spans the full width.
        QCOMPARE(Utils::imageEntry->height(), int(0.05 * window->width()));
        QCOMPARE(Utils::imageEntry->width(), window->width());
        // The second banner goes up at 1 s. At 2.1 s it is 1.1 s old and already gone, as the
        // first call's timer does not ask whose banner is up.
        test::advance(manual, std::chrono::seconds(1));
        Utils::showImage("assets/18_plus.png", page);
        test::advance(manual, std::chrono::milliseconds(1100));
        QVERIFY(!bannerUp());                           // removed by the first call's timer
        test::advance(manual, std::chrono::seconds(2)); // the second timer finds nothing
        QVERIFY(!Utils::isImageShown);
        installEnv(&timers);
    }

    // Text from a server or an operator is shown as it is wherever a label carries it.
    void serverTextIsShownAsIs_data() {
        QTest::addColumn<LabelKind>("kind");
        QTest::newRow("toast") << LabelKind::Toast;
        QTest::newRow("text helper") << LabelKind::TextWidget;
        QTest::newRow("text helper with maxLines") << LabelKind::ElidedTextWidget;
        QTest::newRow("second text helper") << LabelKind::TextWidget16;
        QTest::newRow("session dialog") << LabelKind::SessionDialog;
        QTest::newRow("info cell") << LabelKind::InfoCell;
        QTest::newRow("info table heading and row") << LabelKind::InfoTable;
        QTest::newRow("info empty text") << LabelKind::InfoEmpty;
    }
    // Builds one widget per row with markup as its text, then looks through its labels. Each that
    // carries the markup must hold it unchanged and be set to plain text.
    void serverTextIsShownAsIs() {
        QFETCH(LabelKind, kind);
        ManualScheduler manual;
        installEnv(&manual);
        QWidget* page = pushPage("/page");
        std::unique_ptr<QWidget> owner;
        // Widgets built here have no parent, so the local pointer deletes them. The toast is not
        // passed through it, as Utils made that one.
        auto own = [&](QWidget* w) {
            owner.reset(w);
            return w;
        };
        QWidget* shown = nullptr;
        switch (kind) {
        case LabelKind::Toast:
            Utils::show(kMarkup, page);
            shown = Utils::toastEntry;
            break;
        case LabelKind::TextWidget:
            shown = own(luck_12_exit_pop_up::textWidget(kMarkup, 14));
            break;
        case LabelKind::ElidedTextWidget:
            shown = own(luck_12_exit_pop_up::textWidget(kMarkup, 14, {.maxLines = 1}));
            break;
        case LabelKind::TextWidget16:
            shown = own(luck_16_exit_pop_up::textWidget(Qt::white, 400, kMarkup, 14));
            break;
        case LabelKind::SessionDialog:
            shown = own(new SessionDialog(kMarkup, kMarkup));
            break;
        case LabelKind::InfoCell:
            shown = own(info::commonWidget(kMarkup, 0.2));
            break;
        case LabelKind::InfoTable: {
            // The markup goes in twice, as the column heading and as a cell of the one row.
            auto* table = new info::InfoTable({{kMarkup, 0.3}}, {});
            table->showRows({{info::Cell::textCell(kMarkup)}});
            shown = own(table);
            break;
        }
        case LabelKind::InfoEmpty: {
            // A harmless heading, so that the empty text is the one label with markup.
            auto* table = new info::InfoTable({{QStringLiteral("Date"), 0.3}}, {});
            table->showEmpty(kMarkup);
            shown = own(table);
            break;
        }
        }
        QVERIFY(shown);
        // findChildren leaves out the widget itself, and several of these helpers return a bare
        // label, so it is added by hand.
        QList<QLabel*> labels = shown->findChildren<QLabel*>();
        if (auto* self = qobject_cast<QLabel*>(shown))
            labels.prepend(self);
        int carrying = 0;
        for (QLabel* label : labels) {
            // Skips labels with other text, such as a button or a plain heading. The test looks
            // for the opening tag alone, so a label that cut or changed the rest is still caught
            // by the comparison below.
            if (!label->text().contains(QStringLiteral("<h1>")))
                continue;
            ++carrying;
            QCOMPARE(label->text(), kMarkup);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        // The dialog shows markup as title and content, the table as heading and cell. The count
        // also keeps the loop from passing when no label matched.
        const int expected = kind == LabelKind::SessionDialog || kind == LabelKind::InfoTable ? 2 : 1;
        QCOMPARE(carrying, expected);
        installEnv(&timers);
    }

    // The toast lays its text out literally: markup takes one line as wide as its characters, and
    // a line break in a message starts a second line.
    // The lobby's banner takes frames only while its text moves: through the rest between two
    // passes nothing repaints it and the page's clock sleeps, until the next pass starts.
    void marqueeRestsWithoutRepainting() {
        ManualScheduler manual;
        installEnv(&manual);
        {
            // The inner block destroys the page and its clock while the scheduler they run on is
            // still installed.
            QWidget page;
            FrameClock* clock = FrameClock::install(&page);
            QFont font(QStringLiteral("roboto"));
            font.setPixelSize(15);
            auto* marquee = new Marquee(QStringLiteral("Welcome to Vorta Games"), font, Qt::white, &page);
            marquee->setGeometry(0, 0, 400, 43);
            page.resize(400, 43);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            test::PaintCounter counter(marquee);
            const Millis frame = clock->interval();
            // Runs to an absolute time of the manual clock, not for a duration. It goes frame by
            // frame and lets events through after each, as one big jump would merge the repaints
            // that are counted.
            auto runUntil = [&](double seconds) {
                while (manual.now() < Millis(qint64(seconds * 1000))) {
                    manual.advance(frame);
                    QCoreApplication::processEvents();
                }
            };
            const double pass = marquee->passDuration();
            // A cycle is one pass plus the rest after it, so the second pass starts at this time.
            const double cycle = pass + Marquee::pauseS;
            QVERIFY(marquee->isMoving());
            runUntil(pass - 0.1);
            QVERIFY(marquee->isMoving());
            // At least 30 paints for each second of the pass, so a text that moves in coarse jumps
            // fails.
            QVERIFY2(counter.paints > pass * 30, qPrintable(QString::number(counter.paints)));
            // Only the line's rows, not the strip round it.
            QVERIFY(counter.painted.subtracted(marquee->textBand()).isEmpty());
            // Keeps the check above meaningful: if the band filled the widget, any repaint would
            // lie within it.
            QVERIFY(marquee->textBand().height() < marquee->height());
            runUntil(pass + 0.05); // the first frame of the rest draws the text where it rests
            QVERIFY(!marquee->isMoving());
            QVERIFY(!clock->isRunning());
            counter.reset();
            runUntil(cycle - 0.02);
            QCOMPARE(counter.paints, 0);
            // Drawn on whole pixels, the text speeding up from rest (35 t² px) reaches its first
            // pixel 0.12 s into the pass: until then no frame repaints it, and the clock wakes
            // it at that pixel's time, not on every display frame.
            const quint64 frames0 = clock->frameCount();
            // At 0.1 s into the pass the text has moved 35 × 0.01 = 0.35 px, which still rounds to
            // 0. Half a pixel is reached at about 0.12 s.
            runUntil(cycle + 0.1);
            QVERIFY(marquee->isMoving());
            QCOMPARE(counter.paints, 0);
            QVERIFY(clock->frameCount() - frames0 <= 1);
            runUntil(cycle + 0.6);
            QVERIFY(marquee->isMoving());
            // Each frame that moved it a pixel (13 by 0.6 s), and no other, repainted it.
            QVERIFY2(counter.paints >= 10 && counter.paints <= 13,
                     qPrintable(QString::number(counter.paints)));
            // Allows one frame more than there were paints, for a wake that moved nothing.
            QVERIFY(clock->frameCount() - frames0 <= quint64(counter.paints) + 1);
            // Hidden, it neither moves nor wakes for a later pass.
            marquee->hide();
            QVERIFY(!clock->isRunning());
            counter.reset();
            // Runs past the start of the pass at twice the cycle, which would have woken a visible
            // banner.
            runUntil(3 * cycle);
            QVERIFY(!marquee->isMoving());
            QCOMPARE(counter.paints, 0);
        }
        installEnv(&timers);
    }

    // The banner shows its line as the copies drawn glyph after glyph where they lie would, to
    // the pixel, at every offset of a pass, on a background that blends differently everywhere.
    void marqueeShowsTheLineAsDrawnCopyByCopy() {
        QVERIFY(registerFonts());
        ManualScheduler manual;
        installEnv(&manual);
        // Puts the member scheduler back on an early return as well. It is declared after the
        // manual one and before the page, so on leaving the page goes first, then the environment
        // changes, then the manual scheduler dies.
        const auto realTimers = qScopeGuard([this] { installEnv(&timers); });
        QWidget page;
        FrameClock* clock = FrameClock::install(&page);
        QFont font(QStringLiteral("roboto"));
        font.setPixelSize(15);
        font.setWeight(QFont::Bold);
        const QString text = QStringLiteral("Welcome to Vorta Games");
        auto* marquee = new Marquee(text, font, Qt::white, &page);
        const QSize size(1920, 31);
        const auto background = [size](QPainter& p) {
            QLinearGradient shade(0, 0, size.width(), size.height());
            shade.setColorAt(0, QColor(0x30, 0x00, 0x10));
            shade.setColorAt(1, QColor(0xd0, 0x80, 0x20));
            p.fillRect(QRect(QPoint(), size), shade);
        };
        // The marquee paints the background itself, so its own rendering can be compared with one
        // that draws the same gradient first.
        marquee->setBackdrop(background);
        marquee->setGeometry(QRect(QPoint(), size));
        page.resize(size);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Laid out once as plain text with the font used for painting, so each copy below is drawn
        // from the same glyph positions.
        QStaticText line(text);
        line.setTextFormat(Qt::PlainText);
        line.prepare(QTransform(), font);
        // Gives both drawings a fresh black image of the same size and format, so the images can
        // be compared directly.
        const auto render = [&](const std::function<void(QPainter&)>& paint) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter p(&image);
            paint(p);
            return image;
        };
        QSet<double> offsets;
        while (manual.now() < Millis(qint64(marquee->passDuration() * 1000))) {
            manual.advance(clock->interval());
            // The offset the banner shows at this moment; the comparison drawing uses the same
            // one.
            const double offset = marquee->shownOffsetAt(marquee->elapsedSeconds());
            offsets << offset;
            const QImage shown = render([&](QPainter& p) { marquee->render(&p); });
            const QImage drawn = render([&](QPainter& p) {
                background(p);
                p.setFont(font);
                p.setPen(Qt::white);
                // The first copy starts at the padding less the offset, and others follow one pass
                // distance apart until the right edge. At offset 10 every copy lies 10 px left of
                // where it rests.
                for (double x = Marquee::startPadding - offset; x < size.width();
                     x += marquee->passDistance())
                    p.drawStaticText(QPointF(x, 0), line);
            });
            QVERIFY2(shown == drawn, qPrintable(QString::number(offset)));
        }
        // Without this the loop would also pass for a banner that stands still, comparing the same
        // picture again and again.
        QVERIFY(offsets.size() > marquee->passDistance() / 2);
    }

    // The login page and the lobby decode each of their pictures once, at the size shown:
    // repainting them reads no file. The store keeps the login page's while it lives; the lobby
    // keeps its own, composed into one.
    void screensDecodeTheirPicturesOnce_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("keptByTheStore");
        QTest::newRow("login") << "login"
                               << "assets/auth_bg.png" << true;
        QTest::newRow("lobby") << "lobby"
                               << "assets/bg_plain.png" << false;
    }
    // Shows the page, lets it settle, then repaints it three times and expects the store's decode
    // count to stand still.
    void screensDecodeTheirPicturesOnce() {
        QFETCH(QString, screen);
        QFETCH(QString, background);
        QFETCH(bool, keptByTheStore);
        PictureStore& store = PictureStore::instance();
        {
            std::unique_ptr<QWidget> page;
            if (screen == "login")
                page = std::make_unique<LoginScreen>();
            else
                page = std::make_unique<DashBoardScreen>();
            page->resize(1280, 720);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page.get()));
            page->grab();
            // Pictures are kept in device pixels, so the page size is scaled by the pixel ratio
            // before asking for them.
            const QSize device = page->size() * page->devicePixelRatioF();
            // The lobby composes its picture through the event loop, so the count is taken once
            // that is in. The login page needs no such wait.
            if (auto* lobby = qobject_cast<DashBoardScreen*>(page.get()))
                QVERIFY(test::spinUntil([&] { return lobby->backdrop().size() == device; }));
            QCOMPARE(store.holds(background, device), keptByTheStore);
            const int decoded = store.decodeCount();
            for (int i = 0; i < 3; ++i) {
                page->repaint();
                page->grab();
            }
            QCOMPARE(store.decodeCount(), decoded);
        }
        // The inner block has destroyed the page, and the store lets the background go with it.
        QVERIFY(!store.holds(background, QSize(1280, 720)));
    }

    // The lobby's pictures (background, balance plate, icons, board, heading, tiles, logo) are
    // composed into one picture of the page: the same pixels as each drawn over the ones before
    // by a widget of its own, each tile's and icon's under its tap area, and the store keeps
    // none of them. A new size composes it anew; a survey of what it asks for leaves none.
    void lobbyComposesItsPicturesIntoOne() {
        PictureStore& store = PictureStore::instance();
        const auto noGames = showLobbyTiles();
        const QStringList& tileImages = lobbyTileImages;
        // A baseline rather than zero, since the store is shared by the whole process and may hold
        // pictures already.
        const qint64 held = store.heldBytes();

        DashBoardScreen page;
        page.resize(1280, 720);
        {
            // As long as the survey lives, painting records which pictures are wanted. Every piece
            // must be among them at its device size, and no backdrop may come of it. The block
            // ends the survey before the page is shown in earnest.
            PictureStore::Survey survey;
            pictures::paintUnseen(&page);
            for (const auto& piece : page.pieces())
                QVERIFY(survey.wanted().contains(PictureRequest{
                    PictureStore::resourcePath(piece.asset),
                    pictures::deviceSize(QSizeF(piece.where.size()), page.devicePixelRatioF())}));
            QVERIFY(page.backdrop().isNull());
        }
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(test::spinUntil([&] { return page.isComposed(); }));
        // Both sides are brought to RGB32, so that a difference in format or alpha does not count
        // as one in colour.
        const QImage shown = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QSize device = page.size() * page.devicePixelRatioF();
        QCOMPARE(page.backdrop().size(), device);

        const QList<DashBoardScreen::Piece> pieces = page.pieces();
        // The rectangle of a piece by its asset, or an empty one for an unknown name, which then
        // fails the comparison with a widget's rectangle.
        const auto where = [&](const QString& asset) {
            for (const auto& piece : pieces)
                if (piece.asset == asset)
                    return piece.where;
            return QRect();
        };
        // Maps a widget into page coordinates, however deep it is nested, as the pieces are given
        // in those.
        const auto onPage = [&](const QWidget* w) { return QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
        for (int i = 0; i < tileImages.size(); ++i)
            QCOMPARE(where(tileImages[i]), onPage(page.tileWidget(i)));
        QCOMPARE(where("assets/icon/minimize_icon.png"), onPage(page.minimizeIcon()));
        QCOMPARE(where("assets/icon/close_icon.png"), onPage(page.closeIcon()));
        // The list is in paint order: the background lies lowest and the logo on top.
        QCOMPARE(pieces.first().asset, QString("assets/bg_plain.png"));
        QCOMPARE(pieces.last().asset, QString("assets/logo/zq_logo.png"));

        QImage expected(device, QImage::Format_RGB32);
        expected.fill(Qt::black);
        {
            QPainter p(&expected);
            for (const auto& piece : pieces) {
                // setClipRect replaces the clip before it, so each piece is cut to its own area
                // and not to the overlap of all so far.
                p.setClipRect(piece.within);
                pictures::draw(p, piece.where, piece.asset);
            }
        }
        QVERIFY(page.backdrop().toImage().convertToFormat(QImage::Format_RGB32) == expected);
        // As shown where no text lies over it: the board, its tiles and the logo over its corner.
        const QRect board = where("assets/golden_red_bg.png").united(where("assets/logo/zq_logo.png"));
        // Had neither name been found, the rectangle would be null, and QImage::copy takes a null
        // rectangle for the whole image.
        QVERIFY(!board.isEmpty());
        QVERIFY(shown.copy(board) == expected.copy(board));

        for (const auto& piece : pieces)
            QVERIFY2(!store.holds(piece.asset, piece.where.size() * page.devicePixelRatioF()),
                     qPrintable(piece.asset));
        QCOMPARE(store.heldBytes(), held);

        page.resize(1024, 600);
        // The grab paints the page at its new size, which sets off composing for that size.
        page.grab();
        QVERIFY(test::spinUntil([&] { return page.isComposed(); }));
        QCOMPARE(page.backdrop().size(), page.size() * page.devicePixelRatioF());
        QCOMPARE(store.heldBytes(), held);
    }

    // The lobby opens without a decode on the UI thread: black with its parts hidden while its
    // picture of the page is composed off it, then its parts on it, painted as they stay once
    // the store has nothing left under way. A new size hides them again until its own is in.
    void lobbyOpensWithoutDecodingOnTheUiThread_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920x1080") << QSize(1920, 1080);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void lobbyOpensWithoutDecodingOnTheUiThread() {
        QFETCH(QSize, size);
        // The banner's text holds still between two grabs.
        ManualScheduler manual;
        installEnv(&manual);
        const auto realTimers = qScopeGuard([this] { installEnv(&timers); });
        PictureStore& store = PictureStore::instance();
        const auto noGames = showLobbyTiles();
        // Taken before the page exists, so its construction, both compositions and every grab
        // below fall under the final comparison.
        const int decodes = store.decodeCount();
        // Set before the page is built, so its layout starts from this row's screen size; init
        // puts 1280x720 back for the next test.
        updateScreenMetrics(size.width(), size.height());
        DashBoardScreen page;
        page.resize(size);
        const QList<QWidget*> parts{page.findChild<QLabel*>("welcome"),
                                    page.findChild<QLabel*>("balance"),
                                    page.closeIcon(),
                                    page.lockIcon(),
                                    page.tileWidget(0),
                                    page.findChild<Marquee*>()};
        // A child that was not found is null and fails for either value, so a renamed part cannot
        // pass as hidden.
        const auto partsShown = [&](bool shown) {
            return std::all_of(parts.begin(), parts.end(),
                               [&](QWidget* w) { return w && w->isVisible() == shown; });
        };
        page.show();
        // Its first paint starts the composing; what comes of it arrives through the event loop.
        QVERIFY(!page.isComposed() && partsShown(false));
        QCOMPARE(page.grab().toImage().pixelColor(size.width() / 2, size.height() / 2), QColor(Qt::black));
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(test::spinUntil([&] { return page.isComposed(); }));
        QVERIFY(partsShown(true));
        QVERIFY(test::paintsTheSameOncePicturesAreIn(&page, page.grab().toImage()));

        page.resize(size - QSize(100, 60));
        // Checked before any event is processed: the resize itself must hide the parts, or they
        // would lie over a picture of the old size.
        QVERIFY(!page.isComposed() && partsShown(false));
        page.grab();
        QVERIFY(test::spinUntil([&] { return page.isComposed(); }));
        QVERIFY(partsShown(true));
        page.grab();
        QCOMPARE(store.decodeCount(), decodes);
    }

    void toastLaysOutItsTextLiterally() {
        ManualScheduler manual;
        installEnv(&manual);
        QWidget* page = pushPage("/page");
        Utils::show(kMarkup, page);
        QWidget* toast = Utils::toastEntry;
        QVERIFY(toast);
        // Built from the font, not tied to the label, so it can still measure after the second
        // toast has come up.
        const QFontMetrics fm(toast->font());
        QVERIFY2(toast->width() >= fm.horizontalAdvance(kMarkup) + 30,
                 qPrintable(QString::number(toast->width())));
        // Less than two lines high, so the markup neither wrapped nor was set as a heading.
        QVERIFY(toast->height() < 2 * fm.lineSpacing() + 10);

        const QString first = QStringLiteral("Bet placed successfully");
        const QString second = QStringLiteral("Ticket not printed: the printer is out of paper");
        Utils::show(first + QLatin1Char('\n') + second, page);
        toast = Utils::toastEntry;
        QVERIFY(toast);
        // At least two lines but fewer than three: the line break is kept and neither part wraps.
        QVERIFY(toast->height() >= 2 * fm.height() + 10);
        QVERIFY(toast->height() < 3 * fm.lineSpacing() + 10);
        QVERIFY(toast->width() >= fm.horizontalAdvance(second) + 30);
        // The width fits the longer line but is less than both parts joined by a space, so the
        // break was not turned into one.
        QVERIFY(toast->width() < fm.horizontalAdvance(first + QLatin1Char(' ') + second) + 30);
        installEnv(&timers);
    }

    void toastOutlivesThePageThatAskedForIt() {
        ManualScheduler manual;
        installEnv(&manual);
        pushPage("/base");
        QWidget* page = pushPage("/top");
        Utils::show("kept", page);
        nav->pop();
        // Carries out deletions that the pop may have put off, so the page is gone when the toast
        // is looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(toastText(), QString("kept"));
        // The timer does not depend on the page either: the toast still goes after its 5 s.
        test::advance(manual, std::chrono::seconds(5));
        QCOMPARE(toastText(), QString());
        installEnv(&timers);
    }
};

// Provides main with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ShellTest)
#include "test_shell.moc"
