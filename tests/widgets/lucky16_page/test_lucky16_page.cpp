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
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/info/lucky16_info_d.h"
#include "games/lucky_card_16/view_model/lucky16_check_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"
#include "games/lucky_card_16/widgets/joker_dialog.h"
#include "games/lucky_card_16/widgets/luck16_exit_pop_up.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "games/lucky_card_16/widgets/lucky16_panels.h"
#include "games/lucky_card_16/widgets/lucky16_top.h"
#include "games/lucky_card_16/widgets/lucky16_wheels.h"
#include "games/lucky_card_16/widgets/lucky_card_16.h"
#include "games/lucky_card_16/widgets/winner_claim_popup.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/fonts.h"
#include "platform/realtime/socket_io_client.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "shell/widgets/circular_percent_indicator.h"
#include "support/stand_in_server.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vg;
using lucky16::CellContent;

namespace {

class PlainPage : public Page {};

// `count` draws, newest first: the newest has card index `card`, colour index `colour` and
// multiplier `jackpot`; period numbers count down from 7001.
QJsonArray drawRows(int count, QJsonValue card = 2, QJsonValue colour = 3, QJsonValue jackpot = 1) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{"id", 500 - i},
                                {"period_no", 7001 - i},
                                {"win_number", 1 + (i * 5) % 16},
                                {"card_index", i == 0 ? card : QJsonValue(i % 4)},
                                {"color_index", i == 0 ? colour : QJsonValue((i + 1) % 4)},
                                {"jackpot", i == 0 ? jackpot : QJsonValue(i % 3 == 0 ? 2 + i % 9 : 1)},
                                {"status", 1},
                                {"time", "2025-03-14 15:00:00"}});
    return rows;
}

QString resultBody(int count, QJsonValue card = 2, QJsonValue colour = 3, QJsonValue jackpot = 1) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"success", true},
                                                       {"message", "Result found"},
                                                       {"win_amount", 0},
                                                       {"result_16", drawRows(count, card, colour, jackpot)}})
                                 .toJson(QJsonDocument::Compact));
}

QString text(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// The Lucky 16 page in a real navigator over the app's registry, against the stand-in server,
// on virtual time.
class TestLucky16Page : public QObject {
    Q_OBJECT

    StandInServer server;
    ManualScheduler scheduler;
    // 16:05:09: 100 s left gives the draw at 16:06:59, 04:06 PM.
    FixedClock clock{QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    QWidget* window = nullptr;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<LuckyCard16> page;
    QPointer<Route> pageRoute;

    Lucky16Controller* c() const { return page ? page->controller() : nullptr; }
    Lucky16Controller& appController() { return appInstance<Lucky16Controller>(); }
    Lucky16ResultViewModel& results() { return appInstance<Lucky16ResultViewModel>(); }
    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    QJsonArray requestsTo(const QString& path) { return test::requestsTo(server, path); }

    void advance(int ms) {
        QCoreApplication::processEvents();
        scheduler.advance(std::chrono::milliseconds(0));
        test::advance(scheduler, std::chrono::milliseconds(ms));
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
    // Every request to `path` is answered with `body` (instead of what an earlier call set).
    void answer(const QString& path, const QString& body) {
        server.clearFaults();
        server.fault(
            {{"server", "lucky16"}, {"path", path}, {"body", body}, {"contentType", "application/json"}});
    }

    // A window of `width` by `height` with the page over "/splash"; the first frame is next.
    void openPage(int width, int height, const QString& firstResults) {
        server.clearFaults();
        answer("/api/lucky16/result", firstResults);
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
        page = new LuckyCard16;
        pageRoute = new Route(Route::Kind::Page, page, "/lucky16");
        nav->push(pageRoute);
    }
    // The first frame, the page's pictures, the connection and the first results in.
    bool started(int results = 1) {
        advance(0);
        return until([&] {
            return page->isReady() && c() && c()->socket() && c()->socket()->connected() &&
                   this->results().results().size() >= results;
        });
    }
    // Stakes of three chip pictures on cards, a rank and a suit, with the 50 chosen.
    void placeStakes() {
        place(0, 5);
        place(5, 100);
        place(10, 500);
        c()->selectIndex(3, 50);
        c()->addRowBet(PageContext(page), 3);
        c()->addColumnBet(PageContext(page), 1);
    }
    bool tick(int seconds, int status) {
        server.control("POST", "/control/lucky16/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        return until([&] { return c()->timerBetTime() == seconds && c()->timerStatus() == status; });
    }
    void place(int cell, int chip) {
        c()->selectIndex(cell >= 0 ? 0 : 0, chip);
        c()->luckyAddBet(c()->cards().at(cell).id, chip, cell, PageContext(page));
    }
    void screenshot(const QString& name) {
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/lucky16");
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        QVERIFY(window->grab().save(folder + QStringLiteral("/%1.png").arg(name)));
    }
    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
    void resetController() {
        Lucky16Controller& a = appController();
        a.disConnectToServer();
        a.setData(0, 0);
        a.setBettingTime(false);
        a.setResultShowTime(false);
        a.setResetOne(false);
        a.clearBetAfterPrint();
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
        e.lucky16ApiUrl = server.lucky16Url();
        e.realtimeLucky16Url = server.realtimeLucky16Url();
        installEnvironment(e);
        QVERIFY(registerFonts());
        const QString deviceId = test::runTask(UserViewModel::getDeviceId());
        settings.setValue("token", "1");
        server.loginElsewhere("demo", deviceId);
        server.control("POST", "/control/lucky16/manual", QJsonObject{{"manual", true}});
    }
    void init() {
        AudioController::resetForTesting();
        audio.log.clear();
        audio.played.clear();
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
        Scope::setRoot(nullptr);
        delete root;
        root = nullptr;
        AudioController::resetForTesting();
    }

    // Nothing before the first frame; after it the page has the focus, the registered
    // controller's connection is open and the last results have been asked for (mode 1: the
    // wheels do not move); the wheels set their hooks when they were made.
    void startSteps() {
        openPage(1920, 1080, resultBody(5));
        QVERIFY(!c());
        QVERIFY(!page->firstWheel());
        QCOMPARE(requestsTo("/api/lucky16/result").size(), 0);
        // The order of the start: focus, printer scan, connection, result request.
        QStringList steps;
        QObject probe;
        connect(&appInstance<UsbL16PrintViewModel>(), &Observable::changed, &probe, [&] {
            if (!steps.contains("scan"))
                steps << QString("scan focus=%1 socket=%2")
                             .arg(page->hasFocus())
                             .arg(appController().socket() != nullptr)
                      << "scan";
        });
        connect(&results(), &Observable::changed, &probe, [&] {
            if (!steps.contains("result"))
                steps << QString("result socket=%1").arg(appController().socket() != nullptr) << "result";
        });
        advance(0);
        QCOMPARE(steps, (QStringList{"scan focus=1 socket=0", "scan", "result socket=1", "result"}));
        QCOMPARE(c(), &appController());
        QVERIFY(page->hasFocus());
        QVERIFY(c()->socket());
        QVERIFY(page->firstWheel()->ownsHooksOf(c()) && page->secondWheel()->ownsHooksOf(c()));
        QVERIFY(until([&] { return results().results().size() == 5; }));
        QCOMPARE(requestsTo("/api/lucky16/result").size(), 1);
        QVERIFY(until([&] { return c()->socket()->connected(); }));
        QVERIFY(!page->firstWheel()->machine().isSpinning());
        QVERIFY(!c()->resultShowTime());
        QVERIFY(audio.played.isEmpty());
        QCOMPARE(page->topBar()->gameIdText(), QString("7002"));
    }

    // Enter and numpad Enter sell the board; Backspace closes the page (the connection stays);
    // in the ticket field both edit the field and nothing else happens.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("inField");
        QTest::addColumn<bool>("sells");
        QTest::addColumn<bool>("pops");
        QTest::newRow("Enter") << int(Qt::Key_Return) << false << true << false;
        QTest::newRow("numpad Enter") << int(Qt::Key_Enter) << false << true << false;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << false << true;
        QTest::newRow("Enter in the ticket field") << int(Qt::Key_Return) << true << false << false;
        QTest::newRow("Backspace in the ticket field") << int(Qt::Key_Backspace) << true << false << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(bool, inField);
        QFETCH(bool, sells);
        QFETCH(bool, pops);
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started());
        place(5, 10);
        if (inField) {
            page->ticketField()->setFocus();
            QTest::keyClicks(page->ticketField(), "4711");
        }
        const Qt::KeyboardModifiers mods = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(inField ? static_cast<QWidget*>(page->ticketField()) : page.data(), Qt::Key(key),
                        mods);
        QCOMPARE(page->isBusy(), sells);
        if (inField)
            QCOMPARE(page->ticketField()->text(), QString(key == Qt::Key_Backspace ? "471" : "4711"));
        QTest::qWait(300);
        QVERIFY(until([&] { return requestsTo("/api/lucky16/bet").size() == (sells ? 1 : 0); }));
        if (pops) {
            QVERIFY(pageRoute.isNull() || pageRoute->disposed());
            QCOMPARE(nav->top()->name(), QString("/splash"));
            QVERIFY(appController().socket()); // the connection stays
        } else {
            QCOMPARE(nav->top(), pageRoute.data());
        }
        if (inField) {
            // A tap on the board gives the keys back to the page.
            QTest::mouseClick(page->board(), Qt::LeftButton, {},
                              page->board()->cardRect(2).center().toPoint());
            QVERIFY(page->hasFocus());
            QTest::keyClick(page, Qt::Key_Return);
            QVERIFY(page->isBusy());
            QVERIFY2(until([&] { return requestsTo("/api/lucky16/bet").size() == 1; }),
                     qPrintable(QString::number(c()->betList().size())));
        }
    }

    // Enter holds the guard for 1 s: a second Enter or PRINT within it sends nothing, one
    // after it sends again; on an empty board Enter sends nothing but still holds the guard.
    void theGuardHoldsForASecond() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started());
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->isBusy());
        place(0, 5);
        QTest::mouseClick(page->button("PRINT"), Qt::LeftButton);
        QTest::keyClick(page, Qt::Key_Return);
        advance(999);
        QVERIFY(page->isBusy());
        advance(1);
        QVERIFY(!page->isBusy());
        QTest::qWait(200);
        QCOMPARE(requestsTo("/api/lucky16/bet").size(), 0);
        QTest::mouseClick(page->button("PRINT"), Qt::LeftButton);
        QVERIFY(page->isBusy());
        QTest::mouseClick(page->button("PRINT"), Qt::LeftButton);
        QVERIFY(until([&] { return requestsTo("/api/lucky16/bet").size() == 1; }));
        advance(1000);
        QVERIFY(!page->isBusy());
    }

    // With an empty board CLEAR, REMOVE, DOUBLE and PRINT are shaded and do nothing; INFO is
    // never shaded. With a bet none is shaded, and REMOVE turns the remove mode on.
    void buttonsShadeOnAnEmptyBoard() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started());
        const QStringList labels{"INFO", "CLEAR", "REMOVE", "DOUBLE", "PRINT"};
        for (const QString& l : labels)
            QCOMPARE(page->button(l)->shaded(), l != "INFO");
        const auto balance = profile().balance().toDouble();
        for (const QString& l : labels.mid(1))
            QTest::mouseClick(page->button(l), Qt::LeftButton);
        QVERIFY(!c()->resetOne());
        QTest::qWait(200);
        QCOMPARE(requestsTo("/api/lucky16/bet").size(), 0);
        QCOMPARE(profile().balance().toDouble(), balance);
        QVERIFY(!page->isBusy());

        // INFO opens the info dialog, which a tap outside does not close.
        QTest::mouseClick(page->button("INFO"), Qt::LeftButton);
        Route* info = nav->top();
        QVERIFY(qobject_cast<Lucky16InfoD*>(info->content()));
        QTest::mouseClick(info, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top(), info);
        nav->popIfTop(info);
        QCOMPARE(nav->top(), pageRoute.data());

        place(3, 20);
        for (const QString& l : labels)
            QVERIFY(!page->button(l)->shaded());
        QTest::mouseClick(page->button("DOUBLE"), Qt::LeftButton);
        QCOMPARE(c()->totalBet(), 40);
        QTest::mouseClick(page->button("REMOVE"), Qt::LeftButton);
        QVERIFY(c()->resetOne());
        QTest::mouseClick(page->button("CLEAR"), Qt::LeftButton);
        QVERIFY(c()->betList().isEmpty());
        QCOMPARE(profile().balance().toDouble(), balance);
        // The mode stays on with the empty board; a card tap switches it off and places.
        QVERIFY(c()->resetOne());
        QTest::mouseClick(page->board(), Qt::LeftButton, {}, page->board()->cardRect(6).center().toPoint());
        QVERIFY(!c()->resetOne());
        QCOMPARE(c()->betList().size(), 1);
    }

    // What cards and headers show: chips with their amounts and text sizes, "Play" or nothing,
    // and the suit letters whatever the betting window.
    void cellContents() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(started());
        Lucky16Board* b = page->board();
        QCOMPARE(b->cardContent(0), (CellContent{std::nullopt, "Play", 0.018 * 1080}));
        QCOMPARE(b->rankContent(2).text, QString("Play"));
        for (int s = 0; s < 4; ++s)
            QCOMPARE(b->suitContent(s), (CellContent{std::nullopt, QString("HSDC").mid(s, 1), 0.025 * 1080}));
        place(4, 100);
        place(9, 50);
        QCOMPARE(b->cardContent(4), (CellContent{100, "100", 9}));
        QCOMPARE(b->cardContent(9), (CellContent{50, "50", 11}));
        // A tap on the chip selector chooses; a tap on a rank header and on a suit header puts
        // the chosen chip's total on them.
        QTest::mouseClick(page->coinList(), Qt::LeftButton, {},
                          page->coinList()->chipRect(2).center().toPoint());
        QCOMPARE(c()->selectedChipIndex(), 2);
        QCOMPARE(c()->chipAmount(), 20);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rankRect(1).center().toPoint());
        QTest::mouseClick(b, Qt::LeftButton, {}, b->suitRect(3).center().toPoint());
        QCOMPARE(b->rankContent(1), (CellContent{20, "20", 8}));
        QCOMPARE(b->suitContent(3), (CellContent{20, "20", 8}));
        QCOMPARE(b->cardContent(7), (CellContent{40, "40", 11})); // king of clubs: row and column
        QCOMPARE(Lucky16Board::headerChipTextSize("100000"), 7.0);
        QCOMPARE(Lucky16Board::headerChipTextSize("10000"), 8.0);
        // Betting closed: empty cards and ranks are blank, the suits keep their letters.
        c()->setBettingTime(true);
        QCOMPARE(b->cardContent(0), CellContent{});
        QCOMPARE(b->rankContent(0), CellContent{});
        QCOMPARE(b->suitContent(0).text, QString("H"));
        QCOMPARE(b->cardContent(4).text, QString("120")); // 100 and the row's 20
        // A narrow screen: the fixed sizes.
        updateScreenMetrics(800, 600);
        QCOMPARE(b->suitContent(1).textSize, 12.0);
        c()->setBettingTime(false);
        QCOMPARE(b->cardContent(0).textSize, 10.0);
    }

    // The countdown: the seconds, green, with the ring at (180 - t) / 180 while betting, kept
    // within 0 to 1; "00" in red and an empty ring otherwise.
    void countdown_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<bool>("green");
        QTest::addColumn<double>("percent");
        QTest::newRow("betting, 5 s") << 1 << 5 << "05" << true << 175.0 / 180;
        QTest::newRow("betting, 175 s") << 1 << 175 << "175" << true << 5.0 / 180;
        QTest::newRow("betting, 0 s") << 1 << 0 << "00" << true << 1.0;
        QTest::newRow("betting, 190 s: the ring stays empty") << 1 << 190 << "190" << true << 0.0;
        QTest::newRow("betting, -3 s: the ring stays full") << 1 << -3 << "-3" << true << 1.0;
        QTest::newRow("draw") << 2 << 10 << "00" << false << 0.0;
        QTest::newRow("before the first tick") << 0 << 0 << "00" << false << 0.0;
    }
    void countdown() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(QString, digits);
        QFETCH(bool, green);
        QFETCH(double, percent);
        openPage(1920, 1080, resultBody(1));
        QVERIFY(started());
        c()->setData(seconds, status);
        QCOMPARE(page->timer()->digits(), digits);
        QCOMPARE(page->timer()->betting(), green);
        QCOMPARE(page->timer()->ring()->percent(), percent);
        QCOMPARE(page->timer()->ring()->radius(), 0.06 * 1920);
    }

    // The centre of the wheels: the latest result's rank and suit pictures, its badge when its
    // multiplier has one; nothing while the result is hidden.
    void centre_data() {
        QTest::addColumn<QJsonValue>("card");
        QTest::addColumn<QJsonValue>("colour");
        QTest::addColumn<QJsonValue>("jackpot");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("suit");
        QTest::addColumn<QString>("badge");
        QTest::newRow("queen of spades, x3")
            << QJsonValue(3) << QJsonValue(3) << QJsonValue(3) << "assets/lucky_12/q.png"
            << "assets/lucky_12/s.png"
            << "assets/jackpot/3x.png";
        QTest::newRow("king of hearts, x1")
            << QJsonValue(0) << QJsonValue(0) << QJsonValue(1) << "assets/lucky_12/k.png"
            << "assets/lucky_12/h.png"
            << "";
        QTest::newRow("x0 and x11: no badge")
            << QJsonValue(1) << QJsonValue(2) << QJsonValue(11) << "assets/lucky_12/a.png"
            << "assets/lucky_12/d.png"
            << "";
    }
    void centre() {
        QFETCH(QJsonValue, card);
        QFETCH(QJsonValue, colour);
        QFETCH(QJsonValue, jackpot);
        QFETCH(QString, rank);
        QFETCH(QString, suit);
        QFETCH(QString, badge);
        openPage(1920, 1080, resultBody(4, card, colour, jackpot));
        QVERIFY(started(4));
        const auto shown = page->centre();
        QVERIFY(shown);
        QCOMPARE(shown->rank, rank);
        QCOMPARE(shown->suit, suit);
        QCOMPARE(shown->badge.value_or(QString()), badge);
        QCOMPARE(page->resultStrip()->itemCount(), 4);
        QCOMPARE(page->resultStrip()->itemPictures(0), (QStringList{rank, suit, badge}));
        // The first item is the wide one.
        QVERIFY(page->resultStrip()->itemRect(0).width() > page->resultStrip()->itemRect(1).width());
        c()->setResultShowTime(true);
        QVERIFY(!page->centre());
    }

    // A list of one result shows only that item, the wide one.
    void oneResultOneItem() {
        openPage(1920, 1080, resultBody(1));
        QVERIFY(started(1));
        QCOMPARE(page->resultStrip()->itemCount(), 1);
        QCOMPARE(page->resultStrip()->itemRect(0).width(), 0.06 * 1920);
        QVERIFY(page->resultStrip()->itemRect(1).isNull());
    }

    // The top bar: the coming game, the draw time, the balance with two decimals; the texts
    // at 8 on a narrow screen.
    void topBar() {
        openPage(1920, 1080, resultBody(2));
        QVERIFY(started(2));
        Lucky16Top* top = page->topBar();
        QCOMPARE(top->gameIdText(), QString("7002"));
        c()->setData(100, 1);
        QCOMPARE(top->drawTimeText(), QString("04:06 PM")); // 16:06:59
        profile().setBalance(Points::integer(1250));
        QCOMPARE(top->balanceText(), QString("1250.00"));
        profile().setBalance(Points::decimal(99.5));
        QCOMPARE(top->balanceText(), QString("99.50"));
        QCOMPARE(Lucky16Top::textPixelSize(), 0.02 * 1080);
        updateScreenMetrics(800, 600);
        QCOMPARE(Lucky16Top::textPixelSize(), 8.0);
        results().results().size(); // the first load
    }

    // The claim dialog: a tap outside does not close it, its field keeps the text while the
    // page is open, its close button closes it.
    void claimDialogKeepsItsText() {
        openPage(1920, 1080, resultBody(2));
        QVERIFY(started(2));
        QTest::mouseClick(page->topBar(), Qt::LeftButton, {}, page->topBar()->claimRect().center().toPoint());
        Route* dialog = nav->top();
        QVERIFY(dialog && dialog != pageRoute.data());
        QCOMPARE(page->topBar()->claimPopUp(), dialog); // one at a time
        advance(0);
        auto* content = qobject_cast<lucky16::ClaimDialog*>(dialog->content());
        QVERIFY(content);
        QCOMPARE(content->field()->placeholderText(), QString("Enter your Ticket I'd"));
        QVERIFY(content->field()->hasFocus());
        QTest::keyClicks(content->field(), "123456");
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3)); // the barrier
        QCOMPARE(nav->top(), dialog);
        // CHECK opens the result over the dialog, which stays open with its text.
        answer("/api/lucky16/check-ticket",
               text({{"success", true},
                     {"message", "Better luck next time"},
                     {"data", QJsonObject{{"ticket_id", "123456"}, {"win_amount", 0}}}}));
        QTest::mouseClick(content->checkButton(), Qt::LeftButton);
        QVERIFY(until([&] { return nav->top() != dialog; }));
        auto* popUp = qobject_cast<WinnerClaimPopup*>(nav->top()->content());
        QVERIFY(popUp);
        QCOMPARE(popUp->kind(), WinnerClaimPopup::Kind::NoWin);
        QCOMPARE(test::bodyOf(requestsTo("/api/lucky16/check-ticket").at(0)).value("ticket_id").toString(),
                 QString("123456"));
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2)); // a tap outside closes it
        QCOMPARE(nav->top(), dialog);
        QCOMPARE(content->field()->text(), QString("123456"));
        QTest::mouseClick(content, Qt::LeftButton, {}, content->closeRect().center().toPoint());
        QVERIFY(nav->top() == pageRoute.data());
        Route* again = page->topBar()->claimPopUp();
        QCOMPARE(qobject_cast<lucky16::ClaimDialog*>(again->content())->field()->text(), QString("123456"));
    }

    // The pop-up's three cases in their order: "win_amount" 0 first, whatever "success"
    // says; then "success" true; else the server's message.
    void popUpCases_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QJsonObject data{
            {"ticket_id", 884422}, {"win_amount", 0}, {"win_number", 6}, {"draw_time", "04:06 PM"}};
        QJsonObject won = data;
        won["win_amount"] = 450;
        QTest::newRow("no win, success true")
            << QJsonObject{{"success", true}, {"message", "x"}, {"data", data}}
            << int(WinnerClaimPopup::Kind::NoWin) << "NO WINNING FOUND"
            << "Better luck next time";
        QTest::newRow("no win, success false")
            << QJsonObject{{"success", false}, {"message", "x"}, {"data", data}}
            << int(WinnerClaimPopup::Kind::NoWin) << "NO WINNING FOUND"
            << "Better luck next time";
        QTest::newRow("won") << QJsonObject{{"success", true}, {"message", "Winnings claimed"}, {"data", won}}
                             << int(WinnerClaimPopup::Kind::Won) << "CONGRATULATIONS!!!!"
                             << "";
        QTest::newRow("claimed before")
            << QJsonObject{{"success", false}, {"message", "Ticket already claimed"}, {"data", won}}
            << int(WinnerClaimPopup::Kind::Error) << "TICKET CLAIMED ERROR"
            << "Ticket already claimed";
        QTest::newRow("no win amount") << QJsonObject{{"success", false}, {"data", QJsonObject{}}}
                                       << int(WinnerClaimPopup::Kind::Error) << "TICKET CLAIMED ERROR"
                                       << "";
    }
    void popUpCases() {
        QFETCH(QJsonObject, answer);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, message);
        updateScreenMetrics(1920, 1080);
        WinnerClaimPopup popUp(answer);
        QCOMPARE(int(popUp.kind()), kind);
        QCOMPARE(popUp.title(), title);
        QCOMPARE(popUp.message(), message);
        QCOMPARE(popUp.size(), QSize(640, 480));
        if (popUp.kind() == WinnerClaimPopup::Kind::Won) {
            const auto rows = popUp.rows();
            QCOMPARE(rows.size(), 4);
            QCOMPARE(rows[0].label, QString("TICKET ID:"));
            QCOMPARE(rows[0].value, QString("884422"));
            QCOMPARE(rows[1].label, QString("12 CARD:"));
            QCOMPARE(rows[2].value, QString("04:06 PM"));
            QCOMPARE(rows[3].value, QString("450"));
        }
    }

    // A check through the page's CHECK: "data" null shows the message as a toast; "data" opens
    // the pop-up a frame later (with the winning card's picture) and re-reads the balance; a
    // failure shows nothing. The field empties once the check has been handled.
    void checkAnswers_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("kind"); // -1: no pop-up
        const QJsonObject won{
            {"ticket_id", "884422"}, {"win_amount", 450}, {"win_number", 6}, {"draw_time", "04:06 PM"}};
        QTest::newRow("data null") << text({{"success", false},
                                            {"message", "Ticket not found"},
                                            {"data", QJsonValue()}})
                                   << 200 << "Ticket not found" << -1;
        QTest::newRow("won") << text({{"success", true}, {"message", "Winnings claimed"}, {"data", won}})
                             << 200 << "" << int(WinnerClaimPopup::Kind::Won);
        QTest::newRow("server error") << text({{"message", "boom"}}) << 500 << "" << -1;
        QTest::newRow("not an object") << "[1,2]" << 200 << "" << -1;
    }
    void checkAnswers() {
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(int, kind);
        openPage(1920, 1080, resultBody(2));
        QVERIFY(started(2));
        server.fault({{"server", "lucky16"},
                      {"path", "/api/lucky16/check-ticket"},
                      {"status", status},
                      {"body", body},
                      {"contentType", "application/json"}});
        page->ticketField()->setText("884422");
        const int profileReads = requestsTo("/api/profile/1").size();
        QTest::mouseClick(page->checkButton(), Qt::LeftButton);
        QVERIFY(until([&] { return page->ticketField()->text().isEmpty(); }));
        const QJsonArray sent = requestsTo("/api/lucky16/check-ticket");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(test::bodyOf(sent[0]), (QJsonObject{{"ticket_id", "884422"}, {"user_id", "1"}}));
        QCOMPARE(toastText(), toast);
        advance(0); // the pop-up comes a frame later
        auto* popUp = nav->top() ? qobject_cast<WinnerClaimPopup*>(nav->top()->content()) : nullptr;
        QCOMPARE(popUp != nullptr, kind >= 0);
        if (popUp) {
            QCOMPARE(int(popUp->kind()), kind);
            QCOMPARE(popUp->cardImage(), QString("assets/lucky_16/hukum_k.png"));
            QVERIFY(until([&] { return requestsTo("/api/profile/1").size() > profileReads; }));
            screenshot("popup_won_1920x1080");
            // "Ok" closes it a frame later.
            QTest::mouseClick(popUp, Qt::LeftButton, {}, popUp->okRect().center().toPoint());
            QVERIFY2(qobject_cast<WinnerClaimPopup*>(nav->top()->content()),
                     nav->top()->content()->metaObject()->className());
            advance(0);
            QVERIFY2(nav->top() == pageRoute.data(), nav->top()->content()->metaObject()->className());
        }
    }

    // The back action opens the exit dialog; "No" closes it and the game goes on; "Yes" closes
    // the connection and opens the lobby in the page's place.
    void exitDialog() {
        openPage(1920, 1080, resultBody(2));
        QVERIFY(started(2));
        nav->back();
        auto* popUp = qobject_cast<Luck16ExitPopUp*>(nav->top()->content());
        QVERIFY(popUp);
        QCOMPARE(popUp->message(), QString("Are you sure you want quit this game?"));
        QCOMPARE(popUp->titleFont().pixelSize(), qRound(0.03 * 1080));
        QTest::mouseClick(popUp->noButton(), Qt::LeftButton);
        QCOMPARE(nav->top(), pageRoute.data());
        QVERIFY(c()->socket());
        // A tap outside closes it too.
        nav->back();
        QVERIFY(qobject_cast<Luck16ExitPopUp*>(nav->top()->content()));
        QTest::mouseClick(nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top(), pageRoute.data());
        // The top bar's close icon asks too.
        QTest::mouseClick(page->topBar(), Qt::LeftButton, {}, page->topBar()->closeRect().center().toPoint());
        popUp = qobject_cast<Luck16ExitPopUp*>(nav->top()->content());
        QVERIFY(popUp);
        QTest::mouseClick(popUp->yesButton(), Qt::LeftButton);
        advance(0);
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QCOMPARE(nav->depth(), 2);
        QVERIFY(!appController().socket());
        // Ticks no longer reach the controller.
        server.control("POST", "/control/lucky16/tick",
                       QJsonObject{{"timerBetTime", 77}, {"timerStatus", 1}});
        QTest::qWait(300);
        QVERIFY(appController().timerBetTime() != 77);
    }

    // A tick that changes only the seconds repaints the countdown and nothing else of the page.
    void aTickRepaintsOnlyWhatChanged() {
        openPage(1920, 1080, resultBody(5));
        QVERIFY(started(5));
        QVERIFY(tick(100, 1));
        advance(100);
        QCoreApplication::processEvents();
        test::PagePaints paints(window);
        QVERIFY(tick(99, 1));
        advance(50);
        QCoreApplication::processEvents();
        QVERIFY(paints.count(page->timer()->ring()) >= 1);
        const QRegion elsewhere = paints.paintedBelow(
            {page, page->timer(), page->timer()->ring(), page->timer()->findChild<QWidget*>()});
        const QRegion outside = elsewhere - QRegion(paints.areaOf(page->timer()));
        QVERIFY2(outside.isEmpty(),
                 qPrintable(QString("painted outside the countdown: %1 rects").arg(outside.rectCount())));
        for (QWidget* w :
             std::initializer_list<QWidget*>{page->board(), page->resultStrip(), page->coinList(),
                                             page->topBar(), page->firstWheel(), page->centrePanel()})
            QCOMPARE(paints.count(w), 0);
    }

    // While the wheels turn, their frames repaint the wheels' square and nothing else.
    void turningWheelsRepaintOnlyTheirSquare() {
        openPage(1920, 1080, resultBody(5));
        QVERIFY(started(5));
        QVERIFY(tick(12, 1));
        advance(100);
        test::PagePaints paints(window);
        c()->firstStart();
        c()->secondStart();
        advance(500);
        QVERIFY(paints.count(page->firstWheel()) >= 3);
        QVERIFY(paints.count(page->secondWheel()) >= 3);
        const QRegion square(paints.areaOf(page->firstWheel()));
        const QRegion outside = (paints.paintedBelow() + paints.painted(page)) - square;
        QVERIFY2(outside.isEmpty(), qPrintable(QString("%1 rects outside").arg(outside.rectCount())));
        QCOMPARE(paints.count(page->board()), 0);
        QCOMPARE(paints.count(page->timer()->ring()), 0);
    }

    // Opening holds the UI for no decode: the page is black with its parts hidden while its
    // pictures are decoded off the UI thread. Once they are in, the stakes, the chosen chip, the
    // results with their badges and the turning wheels find theirs at hand, and what it shows is
    // what it shows once every picture it asked for afterwards is in too.
    void opensWithoutDecodingOnTheUiThread_data() { screenshots_data(); }
    void opensWithoutDecodingOnTheUiThread() {
        QFETCH(int, width);
        QFETCH(int, height);
        PictureStore& store = PictureStore::instance();
        openPage(width, height, resultBody(9, 3, 3, 3));
        const int decodes = store.decodeCount();
        advance(0);
        QVERIFY(page->board());
        if (!page->isReady()) {
            QVERIFY(!page->board()->isVisible() && !page->firstWheel()->isVisible());
            QCOMPARE(window->grab().toImage().pixelColor(width / 2, height / 2), QColor(Qt::black));
        }
        QVERIFY(started(9));
        QVERIFY(page->board()->isVisible());
        QVERIFY(tick(96, 1));
        placeStakes();
        advance(0);
        const QImage betting = window->grab().toImage();
        // Nothing was left to ask for.
        QVERIFY(test::paintsTheSameOncePicturesAreIn(window, betting));
        QVERIFY(tick(10, 2));
        advance(1400);
        QVERIFY(page->firstWheel()->machine().isSpinning());
        window->grab();
        QCOMPARE(store.decodeCount(), decodes);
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
        openPage(width, height, resultBody(9, 3, 3, 3));
        QVERIFY(started(9));
        QVERIFY(tick(96, 1));
        placeStakes();
        advance(0);
        screenshot("betting_" + size);
        QVERIFY(tick(10, 1));
        advance(0);
        screenshot("closed_" + size);
        QVERIFY(tick(10, 2));
        advance(1400); // a turn of the wheels that is no symmetry of their pictures
        QVERIFY(page->firstWheel()->machine().isSpinning());
        screenshot("draw_spinning_" + size);
        answer("/api/lucky16/result", resultBody(9, 0, 2, 5));
        QVERIFY(tick(8, 2));
        QVERIFY(until([&] { return page->firstWheel()->machine().resultReceived(); }));
        advance(4000);
        QVERIFY(until([&] { return !c()->resultShowTime(); }));
        QCOMPARE(page->centre()->rank, QString("assets/lucky_12/k.png"));
        if (auto* joker = nav->top() ? qobject_cast<JokerDialog*>(nav->top()->content()) : nullptr) {
            Q_UNUSED(joker);
            screenshot("joker_" + size);
        }
        advance(3000);
        QCOMPARE(nav->top(), pageRoute.data());
        screenshot("result_shown_" + size);

        Route* claim = page->topBar()->claimPopUp();
        advance(0);
        QTest::keyClicks(qobject_cast<lucky16::ClaimDialog*>(claim->content())->field(), "884422");
        screenshot("claim_dialog_" + size);
        const QJsonObject data{
            {"ticket_id", "884422"}, {"win_amount", 0}, {"win_number", 6}, {"draw_time", "04:06 PM"}};
        QJsonObject won = data;
        won["win_amount"] = 450;
        const QList<std::pair<QString, QJsonObject>> cases{
            {"popup_no_win", {{"success", true}, {"data", data}}},
            {"popup_won", {{"success", true}, {"data", won}}},
            {"popup_error", {{"success", false}, {"message", "Ticket already claimed"}, {"data", won}}}};
        for (const auto& [name, answer] : cases) {
            Route* r = WinnerClaimPopup::open(claim->content(), answer);
            advance(0);
            screenshot(name + "_" + size);
            nav->popIfTop(r);
        }
        nav->popIfTop(claim);
        openExitDialogAndShoot(size);
    }

private:
    void openExitDialogAndShoot(const QString& size) {
        page->openExitDialog();
        advance(0);
        screenshot("exit_dialog_" + size);
        nav->popIfTop(nav->top());
    }
};

QTEST_MAIN(TestLucky16Page)
#include "test_lucky16_page.moc"
