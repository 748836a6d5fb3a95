#include "app/my_app.h"
#include "common/async_test.h"
#include "common/page_paints.h"
#include "common/stand_in_log.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/wheel_layouts.h"
#include "games/common/widgets/painted_panel.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_bet_view_model.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/view_model/spin_utils.h"
#include "games/spin_to_win/widgets/spin_parts.h"
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "games/spin_to_win/widgets/spin_wheel.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/fonts.h"
#include "platform/realtime/socket_io_client.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "shell/widgets/exit_pop_up.h"
#include "shell/widgets/stroke_text.h"
#include "support/stand_in_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vg;
using Data = spin::SpinResultModel::Data;

namespace {

class PlainPage : public Page {};

// `count` draws, newest first: the newest stops at wheel segment `index` with multiplier
// `jackpot`; period numbers count down from `period`.
QJsonArray drawRows(int count, int index = 3, QJsonValue jackpot = 1, int period = 9001) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        const int at = i == 0 ? index : (index + 3 * i) % 10;
        rows.append(QJsonObject{{"id", 700 - i},
                                {"period_no", period - i},
                                {"win_number", wheels::spinToWinWheel.results[std::size_t(at)]},
                                {"win_index", at},
                                {"jackpot", i == 0 ? jackpot : QJsonValue(i % 4 == 0 ? 2 + i % 9 : 1)}});
    }
    return rows;
}

QString resultBody(int count, int index = 3, QJsonValue jackpot = 1, int period = 9001, int win = 0) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true},
                                                       {"message", "Result found"},
                                                       {"win_amount", win},
                                                       {"data", drawRows(count, index, jackpot, period)}})
                                 .toJson(QJsonDocument::Compact));
}

Data item(int period, int number, int index, std::optional<int> jackpot) {
    Data d;
    d.id = period;
    d.periodNo = period;
    d.winNumber = number;
    d.winIndex = index;
    d.jackpot = jackpot;
    return d;
}

} // namespace

// The Spin to Win page in a real navigator over the app's registry, against the stand-in
// server's spin API and real-time server C, on virtual time.
class TestSpinPage : public QObject {
    Q_OBJECT

    StandInServer server;
    ManualScheduler scheduler;
    FixedClock clock{QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    QWidget* window = nullptr;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<SpinToWin> page;
    QPointer<Route> pageRoute;

    SpinController* c() const { return page ? page->controller() : nullptr; }
    SpinController& appController() { return appInstance<SpinController>(); }
    SpinResultViewModel& results() { return appInstance<SpinResultViewModel>(); }
    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    QJsonArray requestsTo(const QString& path) { return test::requestsTo(server, path); }

    void advance(int ms) {
        QCoreApplication::processEvents();
        scheduler.advance(std::chrono::milliseconds(0));
        test::advance(scheduler, std::chrono::milliseconds(ms));
        QCoreApplication::processEvents();
    }
    // Virtual time, then what it left behind (an overlay entry deleted later) is gone.
    void settle(int ms) {
        advance(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    bool until(const std::function<bool()>& done, int limitMs = 10000) {
        return test::spinUntil(
            [&] {
                scheduler.advance(std::chrono::milliseconds(0));
                return done();
            },
            limitMs);
    }
    void answer(const QString& path, const QString& body) {
        server.clearFaults();
        server.fault(
            {{"server", "spin"}, {"path", path}, {"body", body}, {"contentType", "application/json"}});
    }

    // A window of `width` by `height` with the page over "/splash"; the first frame is next.
    void openPage(int width, int height, const QString& firstResults) {
        answer("/api/spin/result", firstResults);
        updateScreenMetrics(width, height);
        window = new QWidget;
        window->resize(width, height);
        Overlay::setDefaultHost(window);
        nav = new Navigator(window);
        nav->resize(window->size());
        nav->setRouteFactory(
            [](const QString& name) { return new Route(Route::Kind::Page, new PlainPage, name); });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        nav->push(new Route(Route::Kind::Page, new PlainPage, "/splash"));
        page = new SpinToWin;
        pageRoute = new Route(Route::Kind::Page, page, "/zivu2Dod");
        nav->push(pageRoute);
    }
    // The first frame, the page's pictures, the connection and the first results in.
    bool started(int count = 1) {
        advance(0);
        return until([&] {
            return page->isReady() && c() && c()->socket() && socketConnected() &&
                   results().results().size() >= count;
        });
    }
    bool socketConnected() {
        auto* s = qobject_cast<SocketIoClient*>(appController().socket());
        return s && s->connected();
    }
    // A tick as the server sends it.
    bool tick(int seconds, int status) {
        server.control("POST", "/control/spin/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        return until([&] { return c()->timerBetTime() == seconds && c()->timerStatus() == status; });
    }
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/spin");
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(folder + QStringLiteral("/%1.png").arg(name)));
    }
    static QString spinToast() { return SpinUtils::textOf(SpinUtils::toastEntry.data()); }
    void tap(QWidget* w, QPointF at = {}) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at.toPoint());
        QCoreApplication::processEvents();
    }
    void tapCell(int number) {
        const auto& numbers = c()->numbers();
        const int at = int(numbers.indexOf(number));
        tap(page->board(), page->board()->cellRect(at).center());
    }
    void resetController() {
        SpinController& a = appController();
        a.disConnectToServer();
        a.setData(0, 0);
        a.setBettingTime(false);
        a.setIsDialogOpen(false);
        a.clearAllBet(PageContext(window));
        a.selectIndex(0, 5);
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        Environment e;
        e.scheduler = &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.gameApiUrl = server.mainUrl();
        e.spinApiUrl = server.spinUrl();
        e.realtimeSpinUrl = server.realtimeSpinUrl();
        installEnvironment(e);
        QVERIFY(registerFonts());
        const QString deviceId = test::runTask(UserViewModel::getDeviceId());
        settings.setValue("token", "1");
        server.loginElsewhere("demo", deviceId);
        server.control("POST", "/control/spin/manual", QJsonObject{{"manual", true}});
    }
    void init() {
        AudioController::resetForTesting();
        server.clearRequests();
        server.clearFaults();
        root = new Scope;
        registerAppWide(*root);
        Scope::setRoot(root);
        profile().setBalance(Points::integer(100000));
    }
    void cleanup() {
        if (root)
            resetController();
        delete window;
        window = nullptr;
        advance(60000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Overlay::setDefaultHost(nullptr);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        SpinUtils::toastEntry = nullptr;
        SpinUtils::isToastShown = false;
        SpinUtils::winToastEntry = nullptr;
        SpinUtils::isWinToastShown = false;
        Scope::setRoot(nullptr);
        delete root;
        root = nullptr;
        AudioController::resetForTesting();
    }

    // Nothing runs before the first frame; after it the parts stand, the wheel holds the
    // controller's hooks, the registered controller's connection opens and then the results
    // are loaded (mode 1: the wheel does not turn); 500 ms later the wheel rests on the latest
    // result's segment.
    void startSteps() {
        openPage(1920, 1080, resultBody(6, 7));
        QVERIFY(!c());
        QVERIFY(!page->board());
        QCOMPARE(requestsTo("/api/spin/result").size(), 0);
        QVERIFY(!appController().socket());
        QStringList steps;
        QObject probe;
        connect(&results(), &Observable::changed, &probe, [&] {
            if (steps.isEmpty())
                steps << QString("results socket=%1").arg(appController().socket() != nullptr);
        });
        advance(0);
        QCOMPARE(c(), &appController());
        QVERIFY(page->board() && page->wheel());
        QVERIFY(page->wheel()->ownsHooks());
        QVERIFY(c()->socket());
        QCOMPARE(steps, QStringList{"results socket=1"});
        QVERIFY(until([&] { return results().results().size() == 6 && socketConnected(); }));
        QCOMPARE(requestsTo("/api/spin/result").size(), 1);
        QCOMPARE(requestsTo("/api/spin/result").first().toObject().value("query").toObject().value("user_id"),
                 QJsonValue("1"));
        QVERIFY(!page->wheel()->machine().isSpinning());
        advance(500);
        QCOMPARE(page->wheel()->machine().rotationDegrees(), 7 * 36.0);
        QCOMPARE(page->timer()->drawNumber(), QString("9002"));
        QCOMPARE(page->resultStrip()->cells().size(), 6);
    }

    // A connection an earlier visit left open is closed before the page opens its own.
    void anEarlierConnectionIsClosedFirst() {
        auto* earlier = new PlainPage;
        openPage(1920, 1080, resultBody(2));
        appController().connectToServer(PageContext(earlier));
        QPointer<QObject> old = appController().socket();
        QVERIFY(old);
        QVERIFY(started(2));
        QVERIFY(appController().socket() != old.data());
        QVERIFY(!old || !qobject_cast<SocketIoClient*>(old.data())->connected());
        delete earlier;
    }

    // The buttons are red exactly when their condition holds; a tap on a grey one does nothing,
    // on a red one it runs its action.
    void buttons_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("withBets");
        QTest::addColumn<bool>("withLastBets");
        QTest::addColumn<QString>("red"); // the red buttons, in order
        QTest::newRow("before the first tick") << 0 << 0 << false << false << "ODDS EVENS";
        QTest::newRow("open, no bets") << 1 << 30 << false << false << "ODDS EVENS";
        QTest::newRow("open, bets") << 1 << 30 << true << false << "ODDS EVENS DOUBLE CLEAR";
        QTest::newRow("open, last bets") << 1 << 30 << false << true << "ODDS EVENS REPEAT";
        QTest::newRow("open, both") << 1 << 6 << true << true << "ODDS EVENS DOUBLE CLEAR";
        QTest::newRow("closing at 5 s") << 1 << 5 << true << true << "";
        QTest::newRow("draw") << 2 << 12 << false << true << "";
    }
    void buttons() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(bool, withBets);
        QFETCH(bool, withLastBets);
        QFETCH(QString, red);
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started(3));
        QVERIFY(tick(30, 1));
        if (withLastBets) {
            answer("/api/spin/bet", R"({"success":true,"message":"Bet placed"})");
            c()->spinAddBet(4, 10, PageContext(page));
            c()->spinAddBet(7, 50, PageContext(page));
            test::runTask(c()->betViewModel()->spinBetApi(c()->bets(), PageContext(page)));
            QCOMPARE(c()->lastBets().size(), 2);
            c()->clearAllBet(PageContext(page));
        }
        if (withBets)
            c()->spinAddBet(2, 5, PageContext(page));
        if (status == 0)
            c()->setData(0, 0);
        else
            QVERIFY(tick(seconds, status));
        advance(0);
        QStringList shown;
        for (const QString label : {"ODDS", "EVENS", "DOUBLE", "REPEAT", "CLEAR"}) {
            const QColor colour = page->button(label)->colour();
            QVERIFY(colour == QColor::fromRgba(SpinBtn::red) || colour == QColor::fromRgba(SpinBtn::grey));
            if (colour == QColor::fromRgba(SpinBtn::red))
                shown << label;
        }
        QCOMPARE(shown.join(' '), red);
        QCOMPARE(page->board()->showsOpen(), status == 0 || (status == 1 && seconds > 5));

        // Each button's tap: a grey one changes nothing, a red one runs its action.
        for (const QString label : {"DOUBLE", "REPEAT", "CLEAR", "ODDS", "EVENS"}) {
            const QList<JsonMap> before = c()->bets();
            const int play = c()->totalPlay();
            const bool isRed = page->button(label)->colour() == QColor::fromRgba(SpinBtn::red);
            tap(page->button(label));
            if (!isRed) {
                QCOMPARE(c()->bets(), before);
                QCOMPARE(c()->totalPlay(), play);
            } else if (label == "CLEAR") {
                QVERIFY(c()->bets().isEmpty());
            } else {
                QVERIFY2(c()->totalPlay() > play, qPrintable(label));
            }
        }
    }

    // A cell tap while open places the chosen chip there; while closed it places nothing and
    // shows "WAIT FOR NEXT ROUND" on every tap. A chip tap chooses it in any phase.
    void cellsAndChips() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started(3));
        QVERIFY(tick(20, 1));
        tap(page->coinList(), page->coinList()->circleRect(2).center());
        QCOMPARE(c()->selectedChipIndex(), 2);
        QCOMPARE(c()->selectedChipAmount(), 50);
        tapCell(7);
        tapCell(7);
        QCOMPARE(c()->bets().size(), 1);
        QCOMPARE(c()->amountOn(7), std::optional<int>(100));
        QCOMPARE(c()->totalPlay(), 100);
        QCOMPARE(profile().balance(), Points::integer(100000 - 100));

        QVERIFY(tick(14, 2));
        advance(3000); // the phase message has gone
        tapCell(3);
        QCOMPARE(spinToast(), QString("WAIT FOR NEXT ROUND"));
        advance(2500);
        QCOMPARE(spinToast(), QString());
        tapCell(3);
        QCOMPARE(spinToast(), QString("WAIT FOR NEXT ROUND"));
        QVERIFY(!c()->amountOn(3));
        tap(page->coinList(), page->coinList()->circleRect(4).center());
        QCOMPARE(c()->selectedChipAmount(), 500);
    }

    // The phase messages are drawn once per phase: "PLACE YOUR BETS" when betting opens and
    // "NO MORE PLAY" when it closes, however often the page redraws.
    void phaseMessages() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started(3));
        QVERIFY(tick(30, 1));
        advance(0);
        QCOMPARE(spinToast(), QString("PLACE YOUR BETS"));
        advance(2100);
        QCOMPARE(spinToast(), QString());
        QVERIFY(tick(29, 1));
        QVERIFY(tick(28, 1));
        advance(0);
        QCOMPARE(spinToast(), QString());
        QVERIFY(tick(5, 1));
        advance(0);
        QCOMPARE(spinToast(), QString("NO MORE PLAY"));
        advance(2100);
        QVERIFY(tick(4, 1));
        advance(0);
        QCOMPARE(spinToast(), QString());
    }

    // The countdown and its bar; the next draw number.
    void countdown_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fraction");
        QTest::newRow("betting, 7 s") << 1 << 7 << "00:07" << 33.0 / 40;
        QTest::newRow("betting, 40 s") << 1 << 40 << "00:40" << 0.0;
        QTest::newRow("betting, 12 s") << 1 << 12 << "00:12" << 28.0 / 40;
        QTest::newRow("betting past 40 s") << 1 << 55 << "00:55" << 0.0;
        QTest::newRow("draw, 14 s") << 2 << 14 << "00:00" << 0.0;
        QTest::newRow("draw, 3 s") << 2 << 3 << "00:00" << 0.0;
    }
    void countdown() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(double, fraction);
        openPage(1920, 1080, resultBody(2));
        QVERIFY(started(2));
        QVERIFY(tick(seconds, status));
        QCOMPARE(page->timer()->text(), text);
        QCOMPARE(page->timer()->fraction(), fraction);
        QCOMPARE(page->timer()->drawNumber(), QString("9002"));
    }

    // The hub: empty at (2, 9), the latest number from (2, 8) on, with its badge for a jackpot
    // of 3; never the number of the draw before while this draw's list has not been stored (its
    // answer is stored 4 s after it came).
    void hub_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("stored"); // this draw's list stored before the tick
        QTest::addColumn<int>("jackpot");
        QTest::addColumn<int>("number"); // -1: the hub is empty
        QTest::addColumn<QString>("badge");
        QTest::newRow("t = 9") << 9 << true << 3 << -1 << "";
        QTest::newRow("t = 8") << 8 << true << 3 << 6 << "assets/jackpot/3x.png";
        QTest::newRow("t = 2, no badge for 1") << 2 << true << 1 << 6 << "";
        QTest::newRow("t = 8, jackpot 0") << 8 << true << 0 << 6 << "";
        QTest::newRow("t = 8, list not yet stored") << 8 << false << 3 << -1 << "";
    }
    void hub() {
        QFETCH(int, seconds);
        QFETCH(bool, stored);
        QFETCH(int, jackpot);
        QFETCH(int, number);
        QFETCH(QString, badge);
        openPage(1920, 1080, resultBody(4, 2, 5, 9001));
        QVERIFY(started(4));
        QVERIFY(tick(6, 1));
        // This draw: index 3 shows 6.
        answer("/api/spin/result", resultBody(4, 3, jackpot, 9002));
        QVERIFY(tick(15, 2));
        QVERIFY(page->wheel()->machine().isSpinning());
        QVERIFY(tick(13, 2));
        QVERIFY(until([&] { return page->wheel()->machine().resultReceived(); }));
        if (stored)
            advance(4000);
        QVERIFY(tick(seconds, 2));
        advance(0);
        const auto shown = page->hub();
        QCOMPARE(shown.has_value(), number >= 0);
        QCOMPARE(page->hubText()->isVisible(), number >= 0);
        if (number >= 0) {
            QCOMPARE(shown->number, number);
            QCOMPARE(page->hubText()->text(), QString::number(number));
            QCOMPARE(shown->badge.value_or(QString()), badge);
        }
        // Stored late, it shows from then on.
        if (!stored) {
            advance(4000);
            QVERIFY(page->hub());
            QCOMPARE(page->hub()->number, 6);
            QVERIFY(page->hubText()->isVisible());
        }
        QVERIFY(tick(40, 1));
        QVERIFY(!page->hub());
        QVERIFY(!page->hubText()->isVisible());
    }

    // The strip: one cell per result in list order, coloured by its number, with the badge of
    // jackpots 2 to 10 only.
    void strip() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started(3));
        results().setListData({item(12, 5, 9, 3), item(11, 0, 0, 1), item(10, 9, 5, 0)});
        const QList<spin::ResultCell> cells = page->resultStrip()->cells();
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells[0].number, std::optional<int>(5));
        QCOMPARE(QColor::fromRgba(cells[0].colour), QColor(0xFFD80B06u));
        QCOMPARE(cells[0].badge.value_or(QString()), QString("assets/jackpot/3x.png"));
        QCOMPARE(QColor::fromRgba(cells[1].colour), QColor(0xFF0467C2u));
        QVERIFY(!cells[1].badge);
        QVERIFY(!cells[2].badge);
        QCOMPARE(page->timer()->drawNumber(), QString("13"));
    }

    // The sound icon alternates its pictures and changes nothing else; the welcome line keeps
    // its two blanks before the user name.
    void topBar() {
        openPage(1920, 1080, resultBody(2));
        QVERIFY(started(2));
        profile().setUserName("demo");
        QCOMPARE(page->topBar()->welcomeText(), QString("Welcome,  demo"));
        profile().setUserName("");
        QCOMPARE(page->topBar()->welcomeText(), QString("Welcome,  "));
        profile().setBalance(Points::integer(1234));
        QCOMPARE(page->topBar()->balanceText(), QString("1234.00"));
        QVERIFY(page->soundOn());
        QCOMPARE(page->topBar()->soundIcon(), QString("assets/spin/sp_sound.png"));
        const int depth = nav->depth();
        tap(page->topBar(), page->topBar()->itemRect(SpinTopBar::Sound).center());
        QVERIFY(!page->soundOn());
        QCOMPARE(page->topBar()->soundIcon(), QString("assets/spin/spin_sound_off.png"));
        tap(page->topBar(), page->topBar()->itemRect(SpinTopBar::Sound).center());
        QVERIFY(page->soundOn());
        QCOMPARE(nav->depth(), depth);
        QVERIFY(audio.played.isEmpty());
    }

    // The cancel icon and the back action ask whether to leave; "No" closes the dialog; "Yes"
    // closes the connection and opens the lobby on top, the page and the dialog beneath it; no
    // further tick reaches the controller.
    void leaving() {
        openPage(1920, 1080, resultBody(2));
        QVERIFY(started(2));
        QVERIFY(tick(30, 1));
        tap(page->topBar(), page->topBar()->itemRect(SpinTopBar::Cancel).center());
        auto* popUp = qobject_cast<ExitPopUp*>(nav->top()->content());
        QVERIFY(popUp);
        QCOMPARE(popUp->message(), ExitPopUp::defaultMessage);
        tap(popUp->noButton());
        QCOMPARE(nav->top(), pageRoute.data());
        nav->back();
        popUp = qobject_cast<ExitPopUp*>(nav->top()->content());
        QVERIFY(popUp);
        Route* dialog = nav->top();
        tap(popUp->yesButton());
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QCOMPARE(nav->depth(), 4);
        QVERIFY(!dialog->disposed() && !pageRoute->disposed());
        QVERIFY(!appController().socket() || !socketConnected());
        server.control("POST", "/control/spin/tick", QJsonObject{{"timerBetTime", 21}, {"timerStatus", 1}});
        QTest::qWait(300);
        QCOMPARE(appController().timerBetTime(), 30);
    }

    // A tick that changes only the seconds repaints the countdown and nothing else.
    void aTickRepaintsOnlyTheCountdown() {
        openPage(1920, 1080, resultBody(5));
        QVERIFY(started(5));
        QVERIFY(tick(30, 1));
        settle(3000); // "PLACE YOUR BETS" has come and gone
        test::PagePaints paints(window);
        QVERIFY(tick(29, 1));
        advance(50);
        QVERIFY(paints.count(page->timer()) >= 1);
        const QRegion outside = paints.paintedBelow() + paints.painted(page);
        QVERIFY2((outside - QRegion(paints.areaOf(page->timer()))).isEmpty(),
                 qPrintable(QString("painted outside the countdown: %1 rects").arg(outside.rectCount())));
        for (QWidget* w : std::initializer_list<QWidget*>{page->board(), page->resultStrip(),
                                                          page->coinList(), page->topBar(), page->wheel(),
                                                          page->hubPanel(), page->playWinPanel()})
            QCOMPARE(paints.count(w), 0);
    }

    // While the bulbs blink (after a result) they repaint their own squares only; while the
    // wheel turns, its frames repaint the wheel's disc only.
    void animationsRepaintOnlyThemselves() {
        openPage(1920, 1080, resultBody(5));
        QVERIFY(started(5));
        QVERIFY(tick(30, 1));
        settle(3000); // "PLACE YOUR BETS" has come and gone
        c()->setBettingTime(true);
        advance(100);
        QCOMPARE(page->bulbs().size(), 19);
        for (SpinWheelBulb* bulb : page->bulbs())
            QVERIFY(bulb->isVisible() && bulb->blinking());
        {
            test::PagePaints paints(window);
            advance(1200);
            QRegion bulbs;
            for (SpinWheelBulb* bulb : page->bulbs()) {
                QVERIFY(paints.count(bulb) >= 4);
                bulbs += paints.areaOf(bulb);
            }
            const QRegion outside = (paints.paintedBelow() + paints.painted(page)) - bulbs;
            QVERIFY2(outside.isEmpty(),
                     qPrintable(QString("%1 rects outside the bulbs").arg(outside.rectCount())));
            QCOMPARE(paints.count(page->board()), 0);
            QCOMPARE(paints.count(page->timer()), 0);
        }
        c()->setBettingTime(false);
        advance(0);
        for (SpinWheelBulb* bulb : page->bulbs())
            QVERIFY(!bulb->isVisible() && !bulb->blinking());
        {
            test::PagePaints paints(window);
            c()->firstStart();
            advance(500);
            QVERIFY(paints.count(page->wheel()) >= 3);
            // Within the wheel's square, and as the square itself: a region cut to the disc is a
            // span per row, dearer to clip and flush than the corners it spares.
            const QRect square = paints.areaOf(page->wheel());
            const QRegion painted = paints.paintedBelow() + paints.painted(page);
            QVERIFY2((painted - QRegion(square)).isEmpty(),
                     qPrintable(
                         QString("%1 rects outside the wheel").arg((painted - QRegion(square)).rectCount())));
            QVERIFY2(paints.painted(page).rectCount() <= 2 && paints.painted(page->wheel()).rectCount() <= 2,
                     qPrintable(QString("the page repainted %1 rects, the wheel %2")
                                    .arg(paints.painted(page).rectCount())
                                    .arg(paints.painted(page->wheel()).rectCount())));
            QCOMPARE(paints.count(page->board()), 0);
            QCOMPARE(paints.count(page->timer()), 0);
        }
    }

    // A repaint of the wheel's square (each frame of its turn) shows what a repaint of the whole
    // page shows there: the background and the rim composed once are the ones drawn afresh.
    void theWheelsSquareLooksAlikeEitherWay() {
        openPage(1920, 1080, resultBody(5));
        QVERIFY(started(5));
        advance(1000);
        const QRect square = page->wheel()->geometry();
        const QImage framed = page->grab(square).toImage();
        const QImage whole = page->grab().toImage();
        const qreal dpr = whole.devicePixelRatio();
        const QImage cut = whole.copy(
            QRect((QPointF(square.topLeft()) * dpr).toPoint(), (QSizeF(square.size()) * dpr).toSize()));
        QCOMPARE(framed.convertToFormat(QImage::Format_RGB32), cut.convertToFormat(QImage::Format_RGB32));
        // Again after a new layout.
        updateScreenMetrics(1280, 720);
        window->resize(1280, 720);
        nav->resize(window->size());
        advance(100);
        const QRect resized = page->wheel()->geometry();
        QVERIFY(resized != square);
        const QImage again = page->grab().toImage();
        QCOMPARE(page->grab(resized).toImage().convertToFormat(QImage::Format_RGB32),
                 again
                     .copy(QRect((QPointF(resized.topLeft()) * dpr).toPoint(),
                                 (QSizeF(resized.size()) * dpr).toSize()))
                     .convertToFormat(QImage::Format_RGB32));
    }

    // The page taken down: its wheel's hooks do nothing, its bulbs stop, and the follow-ups of a
    // draw in flight touch nothing of it.
    void takenDown() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started(3));
        c()->setBettingTime(true);
        advance(0);
        QPointer<SpinWheel> wheel = page->wheel();
        nav->popIfTop(pageRoute);
        advance(0);
        QVERIFY(!wheel || !wheel->ownsHooks());
        appController().firstStart();
        if (appController().spinStopWheel())
            appController().spinStopWheel()(4);
        appController().setBettingTime(false);
        appController().setBettingTime(true);
        advance(5000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        advance(1000);
    }

    // The page in its phases, at full HD and on a narrow screen.
    void screenshots_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1920x1080") << 1920 << 1080;
        QTest::newRow("800x600") << 800 << 600;
    }
    void screenshots() {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString size = QString("%1x%2").arg(width).arg(height);
        openPage(width, height, resultBody(14, 4, 3, 9001));
        QVERIFY(started(14));
        profile().setUserName("demo");
        QVERIFY(tick(27, 1));
        c()->selectIndex(1, 10);
        c()->spinAddBet(1, 10, PageContext(page));
        c()->spinAddBet(7, 500, PageContext(page));
        c()->spinAddBet(0, 50, PageContext(page));
        c()->spinAddBet(5, 100, PageContext(page));
        advance(2100);
        screenshot("betting_" + size);
        answer("/api/spin/result", resultBody(14, 4, 3, 9002, 450));
        QVERIFY(tick(15, 2));
        advance(700);
        screenshot("draw_spinning_" + size);
        QVERIFY(tick(13, 2));
        QVERIFY(until([&] { return page->wheel()->machine().resultReceived(); }));
        advance(4000);
        QVERIFY(tick(8, 2));
        advance(150);
        QVERIFY(page->hub());
        QVERIFY(c()->bettingTime());
        screenshot("draw_result_" + size);
        page->openExitDialog();
        advance(0);
        screenshot("exit_dialog_" + size);
    }

    // Opening holds the UI for no decode: the page is black with its parts hidden while its
    // pictures are decoded off the UI thread. Once they are in, the chips, the badges of the
    // strip and the hub, the turning wheel and the bulbs find theirs at hand, and what it shows
    // is what it shows once every picture it asked for afterwards is in too.
    void opensWithoutDecodingOnTheUiThread_data() { screenshots_data(); }
    void opensWithoutDecodingOnTheUiThread() {
        QFETCH(int, width);
        QFETCH(int, height);
        PictureStore& store = PictureStore::instance();
        openPage(width, height, resultBody(14, 4, 3, 9001));
        const int decodes = store.decodeCount();
        advance(0);
        QVERIFY(page->board());
        if (!page->isReady()) {
            QVERIFY(!page->board()->isVisible() && !page->wheel()->isVisible());
            QCOMPARE(window->grab().toImage().pixelColor(width / 2, height / 2), QColor(Qt::black));
        }
        QVERIFY(started(14));
        QVERIFY(page->board()->isVisible());
        QVERIFY(tick(27, 1));
        c()->selectIndex(1, 10);
        c()->spinAddBet(1, 10, PageContext(page));
        c()->spinAddBet(7, 500, PageContext(page));
        advance(2100);
        page->toggleSound();
        advance(0);
        const QImage betting = window->grab().toImage();
        // Nothing was left to ask for.
        QVERIFY(test::paintsTheSameOncePicturesAreIn(window, betting));
        answer("/api/spin/result", resultBody(14, 4, 3, 9002, 450));
        QVERIFY(tick(15, 2));
        advance(700);
        QVERIFY(page->wheel()->machine().isSpinning());
        window->grab();
        QVERIFY(tick(13, 2));
        QVERIFY(until([&] { return page->wheel()->machine().resultReceived(); }));
        advance(4000);
        QVERIFY(tick(8, 2));
        advance(150);
        QVERIFY(page->hub() && page->hub()->badge);
        window->grab();
        QCOMPARE(store.decodeCount(), decodes);
    }
};

QTEST_MAIN(TestSpinPage)
#include "test_spin_page.moc"
