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
#include "games/common/widgets/painted_panel.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_gh_view_model.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "games/timer_36/widgets/game36_rules.h"
#include "games/timer_36/widgets/neighbour_bets_dialog.h"
#include "games/timer_36/widgets/timer36_big_wheel.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "games/timer_36/widgets/timer36_exit_pop_up.h"
#include "games/timer_36/widgets/timer36_history_dialog.h"
#include "games/timer_36/widgets/timer36_image_button.h"
#include "games/timer_36/widgets/timer36_ring.h"
#include "games/timer_36/widgets/timer36_view.h"
#include "games/timer_36/widgets/timer36_view_layout.h"
#include "games/timer_36/widgets/timer_thirteen_history.h"
#include "games/timer_36/widgets/wheel_spin.h"
#include "helper/network/network_api_services.h"
#include "platform/fonts.h"
#include "platform/realtime/socket_io_client.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "support/stand_in_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using timer36::Timer36ViewLayout;

namespace {

class PlainPage : public Page {};

QString text(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Last results, newest first: numbers from `first` with the given statuses.
QString lastResults(const QList<QJsonValue>& numbers, const QList<QJsonValue>& statuses, int gamesNo = 4100,
                    int index = 24) {
    QJsonArray rows;
    for (int i = 0; i < numbers.size(); ++i) {
        QJsonObject row{{"id", 90 - i},
                        {"game_id", 1},
                        {"games_no", gamesNo - i},
                        {"index", i == 0 ? index : i},
                        {"time", "14:58:00"}};
        if (!numbers[i].isUndefined())
            row.insert("number", numbers[i]);
        if (!statuses[i].isUndefined())
            row.insert("status", statuses[i]);
        rows.append(row);
    }
    return text({{"success", true}, {"message", "ok"}, {"data", rows}});
}

} // namespace

// The Timer 36 page in a real navigator over the app's registry, against the stand-in server's
// spin and timer API and real-time server C, on virtual time.
class TestTimer36Page : public QObject {
    Q_OBJECT

    StandInServer server;
    ManualScheduler scheduler;
    FixedClock clock{QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9))};
    MemorySettingsStore settings;
    QWidget* window = nullptr;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<Timer36View> page;
    QPointer<Route> pageRoute;
    QString deviceId;

    Timer36Controller* c() const { return page ? page->controller() : nullptr; }
    Timer36Controller& appController() { return appInstance<Timer36Controller>(); }
    Timer36LastResultViewModel& results() { return appInstance<Timer36LastResultViewModel>(); }
    Timer36WinAViewModel& winA() { return appInstance<Timer36WinAViewModel>(); }
    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    QJsonArray requestsTo(const QString& path) { return test::requestsTo(server, path); }
    PageContext context() const { return PageContext(page.data()); }

    void advance(int ms) {
        QCoreApplication::processEvents();
        scheduler.advance(0ms);
        test::advance(scheduler, std::chrono::milliseconds(ms));
        QCoreApplication::processEvents();
    }
    bool until(const std::function<bool()>& done, int limitMs = 10000) {
        return test::spinUntil(
            [&] {
                scheduler.advance(0ms);
                return done();
            },
            limitMs);
    }
    void answer(const QString& path, const QString& body) {
        server.clearFaults();
        server.fault(
            {{"server", "spin"}, {"path", path}, {"body", body}, {"contentType", "application/json"}});
    }

    // A window of `width` by `height` with the page over "/dashboard"; the first frame is next.
    void openPage(int width, int height) {
        updateScreenMetrics(width, height);
        window = new QWidget;
        window->resize(width, height);
        Overlay::setDefaultHost(window);
        nav = new Navigator(window);
        nav->resize(window->size());
        nav->setRouteFactory([](const QString& name) -> Route* {
            if (name == "/game36Rules")
                return new Route(Route::Kind::Page, new Game36Rules, name);
            return new Route(Route::Kind::Page, new PlainPage, name);
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        nav->push(new Route(Route::Kind::Page, new PlainPage, "/dashboard"));
        page = new Timer36View;
        pageRoute = new Route(Route::Kind::Page, page, "/game36View");
        nav->push(pageRoute);
    }
    // The first frame, the page's pictures, the connection and the last results in.
    bool started() {
        advance(0);
        return until([&] {
            auto* socket = c() ? qobject_cast<SocketIoClient*>(c()->socket()) : nullptr;
            return page->isReady() && socket && socket->connected() && !results().results().isEmpty();
        });
    }
    // A tick from the server; handled once the controller has it.
    bool tick(int seconds, int status) {
        server.control("POST", "/control/timer36/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        return until([&] { return c()->timerBetTime() == seconds && c()->timerStatus() == status; });
    }
    // A tap where the window shows `point`, routed as the operator's would be.
    void tapAt(QPointF point) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point.toPoint());
        QCoreApplication::processEvents();
    }
    QPointF onScreen(int id) {
        const timer36::BoardTarget* t = page->board()->layout().target(id);
        return page->board()->mapTo(window, page->board()->layout().mapToScreen(t->tap.center()).toPoint());
    }
    void chooseChip(int value) {
        for (int i = 0; i < c()->chips().size(); ++i)
            if (c()->chips()[i].value == value) {
                const timer36::BoardTarget* chip = page->board()->layout().chip(i);
                tapAt(page->board()->mapTo(
                    window, page->board()->layout().mapToScreen(chip->tap.center()).toPoint()));
            }
    }
    QPointF centreOf(QWidget* w) { return w->mapTo(window, w->rect().center()); }
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/timer36_page");
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(folder + QStringLiteral("/%1.png").arg(name)));
    }
    static QString bannerAsset() {
        QWidget* b = Utils::imageEntry.data();
        return b && !b->isHidden() ? b->property("asset").toString() : QString();
    }
    template <class T> T* top() const {
        return nav->top() ? qobject_cast<T*>(nav->top()->content()) : nullptr;
    }

    void resetController() {
        Timer36Controller& a = appController();
        a.disConnectToServer();
        a.clearAll(PageContext(nav));
        a.setData(0, 0);
        a.indResult(false);
        a.isShowButtons(false);
        a.isTenSecToResult(false);
        a.setResultPending(false);
        a.setSelectedChip(0);
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        Environment e;
        e.scheduler = &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.gameApiUrl = server.mainUrl();
        e.spinApiUrl = server.spinUrl();
        e.realtimeSpinUrl = server.realtimeSpinUrl();
        installEnvironment(e);
        QVERIFY(registerFonts());
        deviceId = test::runTask(UserViewModel::getDeviceId());
        settings.setValue("token", "1");
    }
    void init() {
        server.reset();
        server.loginElsewhere("demo", deviceId);
        server.control("POST", "/control/timer36/manual", QJsonObject{{"manual", true}});
        server.clearRequests();
        server.clearFaults();
        root = new Scope;
        registerAppWide(*root);
        Scope::setRoot(root);
        server.setWallet("demo", 100000);
        profile().setBalance(Points::integer(100000));
        profile().setUserName("demo");
    }
    void cleanup() {
        if (root)
            resetController();
        delete window;
        window = nullptr;
        advance(20000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Overlay::setDefaultHost(nullptr);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        Utils::imageEntry = nullptr;
        Utils::isImageShown = false;
        Scope::setRoot(nullptr);
        delete root;
        root = nullptr;
    }

    // The first frame shows the table alone; after it the page builds its parts on the
    // registered controller, the wheels set their hooks, the connection opens and then the last
    // results are asked for once (mode 0: the wheels stay, the round number comes from them).
    void startSteps() {
        openPage(1920, 1080);
        QVERIFY(!c());
        QVERIFY(!page->board());
        QVERIFY(!appController().socket());
        QStringList steps;
        QObject probe;
        connect(&results(), &Observable::changed, &probe, [&] {
            if (steps.isEmpty())
                steps << QString("results socket=%1").arg(appController().socket() != nullptr);
        });
        advance(0);
        QCOMPARE(c(), &appController());
        QVERIFY(page->board() && page->resultPanel());
        QVERIFY(page->resultPanel()->smallWheel()->ownsHooks());
        QVERIFY(page->resultPanel()->bigWheel()->ball()->ownsHooks());
        QVERIFY(until([&] { return !results().results().isEmpty(); }));
        QCOMPARE(steps, QStringList{"results socket=1"});
        QCOMPARE(requestsTo("/api/timer_36_last_result").size(), 1);
        QVERIFY(c()->gameNo() > 0);
        QVERIFY(!page->resultPanel()->smallWheel()->machine().isSpinning());
        QVERIFY(started());

        // A second visit: the first one's connection is closed before the new one opens.
        QPointer<QObject> first = c()->socket();
        auto* again = new Timer36View;
        nav->replaceTop(new Route(Route::Kind::Page, again, "/game36View"));
        page = again;
        QVERIFY(started());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(c()->socket());
    }

    // The remove, double and clear buttons show only while there are bets and they are not
    // locked; the neighbour, history and leave buttons always; a hidden button does nothing.
    void betButtons() {
        openPage(1920, 1080);
        QVERIFY(started());
        QVERIFY(tick(45, 1));
        const auto shown = [&](const char* name) { return page->button(name)->isVisible(); };
        QVERIFY(!shown("remove") && !shown("double") && !shown("clear_bet"));
        QVERIFY(shown("neighbour") && shown("game_history") && shown("leave_table"));

        // No chip yet: the tap says so.
        tapAt(onScreen(17));
        QCOMPARE(bannerAsset(), QString("assets/timer_36/please_select_chips.png"));
        chooseChip(50);
        QCOMPARE(c()->selectedChip(), 50);
        tapAt(onScreen(17));
        tapAt(onScreen(44));
        QCOMPARE(c()->bets().size(), 2);
        QCOMPARE(profile().balance().toDouble(), 99900.0);
        QVERIFY(shown("remove") && shown("double") && shown("clear_bet"));
        QCOMPARE(page->resultPanel()->totalText(), QString("100"));

        tapAt(centreOf(page->button("double")));
        QCOMPARE(c()->totalBet(), 200);
        QCOMPARE(profile().balance().toDouble(), 99800.0);
        tapAt(centreOf(page->button("remove")));
        QVERIFY(c()->removeMode());
        QCOMPARE(c()->selectedChip(), 0);
        tapAt(onScreen(44));
        QCOMPARE(c()->bets().size(), 1);
        QCOMPARE(profile().balance().toDouble(), 99900.0);
        // Choosing a chip ends remove mode.
        chooseChip(10);
        QVERIFY(!c()->removeMode());
        tapAt(onScreen(44));
        QCOMPARE(c()->bets().size(), 2);

        // Locked from the (1, 10) tick: the places stay, the buttons go and do nothing.
        QVERIFY(tick(10, 1));
        QVERIFY(!shown("remove") && !shown("double") && !shown("clear_bet"));
        const QRect clearPlace = page->button("clear_bet")->geometry();
        tapAt(page->mapTo(window, clearPlace.center()));
        QCOMPARE(c()->bets().size(), 2);
        QVERIFY(shown("game_history"));

        // Clear gives every chip back.
        c()->isShowButtons(false);
        QVERIFY(shown("clear_bet"));
        tapAt(centreOf(page->button("clear_bet")));
        QVERIFY(c()->bets().isEmpty());
        QCOMPARE(profile().balance().toDouble(), 100000.0);
        QVERIFY(!shown("clear_bet"));
    }

    // The ring: t / 60 of a turn from 12 o'clock counter-clockwise, green over 30 s, yellow over
    // 10 s, red at 10 s and less, each at 80 %; only in the betting phase, with "Time Left:".
    void countdownRing_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<QString>("timeLeft");
        QColor green(Qt::green), yellow(Qt::yellow), red(Qt::red);
        for (QColor* c : {&green, &yellow, &red})
            c->setAlphaF(0.8f);
        QTest::newRow("45: three quarters") << 45 << 1 << green << 270.0 << "Time Left:45";
        QTest::newRow("31 green") << 31 << 1 << green << 186.0 << "Time Left:31";
        QTest::newRow("30 yellow") << 30 << 1 << yellow << 180.0 << "Time Left:30";
        QTest::newRow("11 yellow") << 11 << 1 << yellow << 66.0 << "Time Left:11";
        QTest::newRow("10 red") << 10 << 1 << red << 60.0 << "Time Left:10";
        QTest::newRow("above 60: a full ring") << 75 << 1 << green << 360.0 << "Time Left:75";
        QTest::newRow("draw: none") << 12 << 2 << yellow << 72.0 << "";
    }
    void countdownRing() {
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(QColor, colour);
        QFETCH(double, sweep);
        QFETCH(QString, timeLeft);
        openPage(1280, 720);
        advance(0);
        QVERIFY(until([&] { return page->isReady(); }));
        c()->setData(seconds, status);
        QCoreApplication::processEvents();
        QCOMPARE(page->ring()->progressColor(), colour);
        QCOMPARE(page->ring()->sweepDegrees(), sweep);
        QCOMPARE(page->ring()->radius(), 1280 / 25.0);
        QCOMPARE(page->ring()->lineWidth(), 1280 / 25.0);
        QCOMPARE(page->timeLeftText(), timeLeft);
        QCOMPARE(page->ringBox()->isVisible(), status == 1);
        QCOMPARE(page->timeLeft()->isVisible(), status == 1);
    }

    // The small wheel goes from the (1, 10) tick and comes back, made anew with its hooks, at
    // (1, 1); a second later the wheel and the ball start.
    void smallWheelInTheLastTenSeconds() {
        openPage(1280, 720);
        QVERIFY(started());
        TimerThirteenHistory* panel = page->resultPanel();
        QPointer<WheelSpin> before = panel->smallWheel();
        QVERIFY(before && panel->wheelBox()->isVisible());
        QVERIFY(tick(10, 1));
        QVERIFY(!panel->smallWheel());
        QVERIFY(!panel->wheelBox()->isVisible());
        QCOMPARE(bannerAsset(), QString("assets/timer_36/no_more_bets.png"));
        QVERIFY(panel->winText().isEmpty() && panel->resultNumberText().isEmpty());
        QVERIFY(tick(1, 1));
        QVERIFY(panel->smallWheel() && panel->smallWheel() != before.data());
        QVERIFY(panel->smallWheel()->ownsHooks());
        QVERIFY(!panel->smallWheel()->machine().isSpinning());
        advance(1000);
        QVERIFY(panel->smallWheel()->machine().isSpinning());
        QVERIFY(panel->bigWheel()->ball()->machine().isSpinning());
    }

    // Last results by status, the win line and the result number.
    void resultPanelTexts() {
        answer("/api/timer_36_last_result", lastResults({17, 4, QJsonValue(QJsonValue::Undefined), 9},
                                                        {0, 1, 2, QJsonValue(QJsonValue::Undefined)}));
        openPage(1280, 720);
        advance(0);
        QVERIFY(until([&] { return results().results().size() == 4; }));
        using E = TimerThirteenHistory::ResultEntry;
        const QList<E> expected{{"17", Qt::AlignRight, QColor(0xBF, 0x47, 0x2E)},
                                {"4", Qt::AlignLeft, QColor(Qt::yellow)},
                                {"null", Qt::AlignHCenter, QColor(Qt::green)},
                                {"9", Qt::AlignHCenter, QColor(Qt::green)}};
        QCOMPARE(page->resultPanel()->resultEntries(), expected);
        // Index 24 is 36 on the wheel.
        QCOMPARE(page->resultPanel()->resultNumberText(), QString("36"));
        QCOMPARE(page->resultPanel()->winText(), QString("You Won 0"));
        server.clearFaults();
        answer("/api/timer_36_win_amount", text({{"success", true}, {"win_amount", 12.5}}));
        test::runTask(winA().timer36WinAApi());
        QCOMPARE(page->resultPanel()->winText(), QString("You Won 12.5"));
        answer("/api/timer_36_win_amount", text({{"success", true}, {"win_amount", "12.50"}}));
        test::runTask(winA().timer36WinAApi());
        QCOMPARE(page->resultPanel()->winText(), QString("You Won 12.50"));
        c()->setResultPending(true);
        QVERIFY(page->resultPanel()->winText().isEmpty());
        QVERIFY(page->resultPanel()->resultNumberText().isEmpty());
        QCOMPARE(page->balanceText(), QString("100000.00"));
        QCOMPARE(page->nameText(), QString("demo"));
    }

    // A back request opens the leave dialog and never leaves; "No" closes it; "Yes" closes the
    // connection, gives the round's chips back and opens the lobby in the page's place.
    void leaving() {
        openPage(1280, 720);
        QVERIFY(started());
        QVERIFY(tick(40, 1));
        c()->setSelectedChip(100);
        c()->activeSingleBet(5, 100, context());
        nav->back();
        auto* popUp = top<timer36::ExitPopUp>();
        QVERIFY(popUp);
        QCOMPARE(popUp->text(), QString("Are you sure You want to\ngoto Lobby?"));
        QCOMPARE(popUp->size(), QSize(640, 432));
        tapAt(popUp->mapTo(window, popUp->noRect().center().toPoint()));
        QCOMPARE(top<Timer36View>(), page.data());
        // A tap outside the box closes it too.
        tapAt(centreOf(page->button("leave_table")));
        QVERIFY(top<timer36::ExitPopUp>());
        tapAt(QPointF(5, 5));
        QCOMPARE(top<Timer36View>(), page.data());

        QPointer<QObject> socket = c()->socket();
        tapAt(centreOf(page->button("leave_table")));
        popUp = top<timer36::ExitPopUp>();
        tapAt(popUp->mapTo(window, popUp->yesRect().center().toPoint()));
        QVERIFY(!appController().socket());
        QVERIFY(appController().bets().isEmpty());
        QCOMPARE(profile().balance().toDouble(), 100000.0);
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QCOMPARE(nav->depth(), 2);
    }

    // The neighbour dialog over the page: its areas place the chosen chip on 206 to 209, their
    // chips follow the bets, a tap outside does nothing and its cancel button closes it.
    void neighbourDialog() {
        openPage(1920, 1080);
        QVERIFY(started());
        QVERIFY(tick(40, 1));
        chooseChip(5);
        tapAt(centreOf(page->button("neighbour")));
        auto* dialog = top<TimerNeighbourDialog>();
        QVERIFY(dialog);
        const QPointF area2 = dialog->mapTo(window, dialog->areaRect(1).center().toPoint());
        tapAt(area2);
        tapAt(area2);
        QCOMPARE(c()->bets().size(), 1);
        QCOMPARE(c()->bets()[0].value("game_id").json().toInteger(), 207);
        QCOMPARE(c()->bets()[0].value("amount").json().toInteger(), 10);
        QCOMPARE(dialog->stakes().value(207), std::optional<qint64>(10));
        tapAt(QPointF(3, 3));
        QCOMPARE(top<TimerNeighbourDialog>(), dialog);
        screenshot("neighbour_dialog_1920x1080");
        tapAt(dialog->mapTo(window, dialog->cancelRect().center().toPoint()));
        QCOMPARE(top<Timer36View>(), page.data());
    }

    // The banners of the round's ticks and of refused taps, each a picture of the banner's own
    // shape (the window's width by a twentieth of it).
    void banners_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("asset");
        QTest::newRow("60") << 60 << "assets/timer_36/pace_your_bets.png";
        QTest::newRow("30") << 30 << "assets/timer_36/last_call.png";
        QTest::newRow("10") << 10 << "assets/timer_36/no_more_bets.png";
        QTest::newRow("a tap at 9") << 9 << "assets/timer_36/wait_to_complete.png";
    }
    void banners() {
        QFETCH(int, seconds);
        QFETCH(QString, asset);
        openPage(1280, 720);
        QVERIFY(started());
        QVERIFY(tick(seconds, 1));
        if (seconds == 9) {
            chooseChip(10);
            tapAt(onScreen(20));
        }
        QCOMPARE(bannerAsset(), asset);
        QWidget* banner = Utils::imageEntry.data();
        QCOMPARE(banner->size(), QSize(1280, 64));
        const QSize natural = PictureStore::instance().naturalSize(asset);
        QCOMPARE(natural.width(), 20 * natural.height());
        advance(2000);
        QVERIFY(bannerAsset().isEmpty());
    }

    // Paints on virtual time: a tick repaints the countdown alone; a chip its target, the total
    // and the balance; the idle turn only the big wheel, in steps of a degree.
    void paintsOnVirtualTime() {
        openPage(1920, 1080);
        QVERIFY(started());
        QVERIFY(tick(45, 1));
        advance(0);
        QCoreApplication::processEvents();
        TimerThirteenHistory* panel = page->resultPanel();
        Timer36BigWheel* big = panel->bigWheel();

        test::PagePaints paints(window);
        c()->onTick(44, 1, context());
        QCoreApplication::processEvents();
        QVERIFY(paints.count(page->timeLeft()) >= 1);
        QVERIFY(paints.count(page->ring()) >= 1);
        const QRegion countdown = QRegion(paints.areaOf(page->timeLeft())) + paints.areaOf(page->ringBox());
        QVERIFY2((paints.paintedBelow({window, page.data(), page->board(), panel}) - countdown).isEmpty(),
                 "a tick repainted more than the countdown");
        QCOMPARE(paints.count(big), 0);
        QCOMPARE(paints.count(panel->totalLine()), 0);
        QCOMPARE(paints.count(page->balanceBox()), 0);

        c()->setSelectedChip(10);
        page->board()->setSelectedChip(10);
        // The boxes keep what they show from the profile's first change on.
        profile().setBalance(profile().balance());
        QCoreApplication::processEvents();
        test::PagePaints chip(window);
        c()->activeSingleBet(12, 10, context());
        QCoreApplication::processEvents();
        // The chip's target, the total, the balance and the three buttons that now show.
        QRegion changed = page->board()->screenBounds(*page->board()->layout().target(12));
        for (QWidget* w :
             std::initializer_list<QWidget*>{panel->totalLine(), page->balanceBox(), page->button("remove"),
                                             page->button("double"), page->button("clear_bet")}) {
            QCOMPARE(chip.count(w), 1);
            changed += chip.areaOf(w);
        }
        QVERIFY2((chip.painted(page->board()) - changed).isEmpty(),
                 qPrintable(QString("the board repainted beyond what changed: %1")
                                .arg(QDebug::toString(chip.painted(page->board()) - changed))));
        QVERIFY((chip.paintedBelow({window, page.data(), page->board(), panel}) - changed).isEmpty());
        QCOMPARE(chip.count(page->ring()), 0);

        // One second of the idle turn: 85 turns in 1500 s is about 20 degrees, drawn in steps.
        test::PagePaints idle(window);
        const int frames = big->framesDrawn();
        // Painted as a display would, frame by frame.
        test::advance(scheduler, 1000ms, 17ms);
        const int steps = big->framesDrawn() - frames;
        const double perSecond = 85 * 360.0 / 1500 / Timer36BigWheel::idleStepDegrees;
        QVERIFY2(steps >= perSecond / 2 && steps <= perSecond + 2, qPrintable(QString::number(steps)));
        QVERIFY(
            (idle.paintedBelow({window, page.data(), page->board(), panel}) - paints.areaOf(big)).isEmpty());
        QCOMPARE(idle.count(page->timeLeft()), 0);
        QVERIFY(std::abs(big->drawnAngle() - big->idleAngle()) <=
                (Timer36BigWheel::idleStepDegrees + 0.1) * 3.1416 / 180);
    }

    // The big wheel composes each turn on the frame it made on the table beneath: after turns
    // of the idle spin it shows what a frame made afresh shows at the same turn, the rim blended
    // with what lies beneath and not with an earlier turn.
    void aTurnedFrameShowsAsAFreshOne() {
        openPage(1920, 1080);
        QVERIFY(started());
        Timer36BigWheel* big = page->resultPanel()->bigWheel();
        const qreal dpr = big->devicePixelRatioF();
        // Every pixel its own, so that a rim blended with the wrong one shows.
        QImage beneath(big->backdropSize(), QImage::Format_RGB32);
        for (int y = 0; y < beneath.height(); ++y)
            for (int x = 0; x < beneath.width(); ++x)
                beneath.setPixel(x, y, qRgb(x % 256, y % 256, (x * 5 + y * 3) % 256));
        beneath.setDevicePixelRatio(dpr);
        big->setBackdrop(beneath);
        QVERIFY(big->paintsItsWholeRect());
        const auto drawn = [&] {
            QImage out(big->backdropSize(), QImage::Format_RGB32);
            out.setDevicePixelRatio(dpr);
            big->render(&out);
            return out;
        };
        const QImage first = drawn();
        for (int i = 0; i < 3; ++i) {
            advance(700);
            drawn();
        }
        advance(700);
        const QImage turned = drawn();
        QVERIFY(turned != first);
        big->setBackdrop(beneath);
        QCOMPARE(drawn(), turned);
    }

    // Opening holds the UI for no decode: the page's pictures, its still board and the big
    // wheel's tables are made off the UI thread while the table is black and the parts show what
    // is in so far; painting it all once they are in, the idle turn and the rules page decode
    // nothing there either.
    void opensWithoutDecodingOnTheUiThread_data() { screenshots_data(); }
    void opensWithoutDecodingOnTheUiThread() {
        QFETCH(int, width);
        QFETCH(int, height);
        PictureStore& store = PictureStore::instance();
        openPage(width, height);
        const int decodes = store.decodeCount();
        advance(0);
        QVERIFY(page->board());
        // The board and the buttons take taps at once.
        QVERIFY(page->board()->isVisible() && page->button("leave_table")->isVisible());
        if (!page->isReady()) {
            QVERIFY(!page->resultPanel()->smallWheel()->isVisible());
            QCOMPARE(window->grab().toImage().pixelColor(onScreen(17).toPoint()), QColor(Qt::black));
        }
        QVERIFY(started());
        QVERIFY(page->resultPanel()->smallWheel()->isVisible());
        window->grab();
        test::advance(scheduler, 1000ms, 17ms);
        QCOMPARE(store.decodeCount(), decodes);

        // The big wheel paints its whole rectangle, the table beneath included: no other part
        // of the page lies under it.
        Timer36BigWheel* big = page->resultPanel()->bigWheel();
        QVERIFY(big->paintsItsWholeRect());
        const QRect wheel(big->mapTo(page, QPoint(0, 0)), big->size());
        QVERIFY(!page->board()->mask().translated(page->board()->pos()).intersects(wheel));
        for (QWidget* part : page->resultPanel()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (part != big && part->isVisible())
                QVERIFY2(!QRect(part->mapTo(page, QPoint(0, 0)), part->size()).intersects(wheel),
                         qPrintable(part->objectName()));

        tapAt(centreOf(page->resultPanel()->rulesButton()));
        auto* rules = top<Game36Rules>();
        QVERIFY(rules);
        QVERIFY(until([&] { return rules->isReady(); }));
        window->grab();
        QCOMPARE(store.decodeCount(), decodes);
        nav->pop();
    }

    // The page in its three states at two widths, and its dialogs and the rules page.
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
        openPage(width, height);
        QVERIFY(started());
        QVERIFY(tick(45, 1));
        c()->setSelectedChip(50);
        for (int id : {17, 36, 136, 44, 40})
            c()->activeSingleBet(id, 50, context());
        c()->setSelectedChip(500);
        c()->activeSingleBet(22, 500, context());
        c()->activeSingleBet(206, 500, context());
        page->board()->setSelectedChip(500);
        Utils::imageEntry ? Utils::imageEntry->hide() : void();
        screenshot("betting_" + size);

        // The draw: the wheels turning.
        QVERIFY(tick(10, 1));
        QVERIFY(tick(8, 1));
        QVERIFY(until([&] { return server.tickets("timer36").size() == 1; }));
        QVERIFY(tick(1, 1));
        advance(1000);
        QVERIFY(tick(12, 2));
        advance(1400);
        screenshot("draw_" + size);

        server.control("POST", "/control/timer36/next-result", QJsonObject{{"index", 24}});
        QVERIFY(tick(8, 2));
        QVERIFY(until([&] { return requestsTo("/api/timer_36_last_result").size() >= 2; }));
        // The follow-up is timed from the answer's arrival, not from the server's receipt.
        QVERIFY(until([] { return NetworkApiServices::requestsInFlight() == 0; }));
        advance(5000);
        QVERIFY(until([&] { return c()->showWinMarker() && !winA().winAmount().isNull(); }));
        QVERIFY(until([&] { return profile().balance().toDouble() == server.wallet("demo").toDouble(); }));
        Utils::imageEntry ? Utils::imageEntry->hide() : void();
        screenshot("result_" + size);
        advance(2000);
        QVERIFY(c()->bets().isEmpty());

        tapAt(centreOf(page->button("leave_table")));
        screenshot("leave_dialog_" + size);
        nav->pop();

        tapAt(centreOf(page->button("game_history")));
        auto* history = top<Timer36History>();
        QVERIFY2(history, nav->top()->content()->metaObject()->className());
        QVERIFY(until([&] { return history->viewModel()->history().status != Status::LOADING; }));
        advance(0);
        screenshot("history_dialog_" + size);
        nav->pop();

        tapAt(centreOf(page->resultPanel()->rulesButton()));
        QVERIFY(top<Game36Rules>());
        QVERIFY(until([&] { return top<Game36Rules>()->isReady(); }));
        screenshot("rules_" + size);
        nav->pop();
        QCOMPARE(top<Timer36View>(), page.data());
    }
};

QTEST_MAIN(TestTimer36Page)
#include "test_timer36_page.moc"
