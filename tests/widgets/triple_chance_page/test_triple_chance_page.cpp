#include "common/card_page_stage.h"
#include "common/page_paints.h"
#include "framework/frame_clock.h"
#include "framework/overlay.h"
#include "framework/picture_store.h"
#include "games/common/widgets/card_game_page.h"
#include "games/common/widgets/luck12_exit_pop_up.h"
#include "games/common/widgets/painted_panel.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/info/info_dialog.h"
#include "games/triple_chance/view_model/tc_utils.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/widgets/triple_chance.h"
#include "games/triple_chance/widgets/triple_chance_grids.h"
#include "games/triple_chance/widgets/triple_chance_panels.h"
#include "games/triple_chance/widgets/triple_chance_wheels.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/exit_pop_up.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace vg;
using namespace std::chrono_literals;

namespace {

// `count` draws, newest first; the newest drew `number` (its digits give the wheels' indexes
// and the win numbers) with `jackpot`; the others have a badge every third.
QJsonArray drawRows(int count, int number, int jackpot) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        const int n = i == 0 ? number : (number + 137 * i) % 1000;
        const QString triple = QString::number(n).rightJustified(3, '0');
        rows.append(QJsonObject{{"id", 700 - i},
                                {"games_no", 1045 - i},
                                {"wheel1_index", n % 10},
                                {"wheel1_result", triple.mid(2)},
                                {"wheel2_index", n / 10 % 10},
                                {"wheel2_result", triple.mid(1)},
                                {"wheel3_index", n / 100},
                                {"wheel3_result", triple},
                                {"jackpot", i == 0 ? jackpot : (i % 3 == 0 ? 3 : 1)},
                                {"status", 1},
                                {"time", "2025-03-14T16:0" + QString::number(i % 10) + ":00"},
                                {"wheel1win_result", triple.mid(2)},
                                {"wheel2win_result", triple.mid(1)},
                                {"wheel3win_result", triple}});
    }
    return rows;
}

QString tcBody(int count, int number = 347, int jackpot = 1, int winAmount = 0,
               QJsonArray wheelAmounts = {}) {
    QJsonObject o{{"success", true},
                  {"message", "Result found"},
                  {"win_amount", winAmount},
                  {"result_triple_chance", drawRows(count, number, jackpot)}};
    if (!wheelAmounts.isEmpty()) {
        o.insert("first_wheel_amount", wheelAmounts[0]);
        o.insert("second_wheel_amount", wheelAmounts[1]);
        o.insert("third_wheel_amount", wheelAmounts[2]);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

// The page against the stand-in server, opened as the lobby's tile opens it.
class TripleChancePageTest : public QObject,
                             public test::CardPageStage<TripleChance, TripleChanceController> {
    Q_OBJECT

public:
    TripleChancePageTest() : CardPageStage("/api/triple_chance/result", "triple_chance") {}

private:
    int statusPosts(const QString& status) {
        int n = 0;
        for (const auto& r : requestsTo("/api/logout"))
            n += test::bodyOf(r).value("status").toString() == status;
        return n;
    }
    struct ManualRound {
        StandInServer& server;
        explicit ManualRound(StandInServer& s) : server(s) { setManual(true); }
        ~ManualRound() { setManual(false); }
        void setManual(bool manual) {
            server.control("POST", "/control/triplechance/manual", QJsonObject{{"manual", manual}});
        }
    };
    bool tick(int seconds, int status) {
        if (!until([&] { return c() && c()->socket() && c()->socket()->connected(); }))
            return false;
        server.control("POST", "/control/triplechance/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        return until([&] { return c()->timerBetTime() == seconds && c()->timerStatus() == status; });
    }
    TripleChanceResultViewModel& results() { return appInstance<TripleChanceResultViewModel>(); }
    // The first load's rows, 4 s after its answer, and the balance read.
    bool settled() {
        advance(4000);
        return until([&] {
            return !results().results().isEmpty() && appInstance<ProfileViewModel>().balance().toDouble() > 0;
        });
    }
    void closeWinNotice() {
        advance(10000);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { startStage(); }
    void init() { beginCase(); }
    void cleanup() { endCase(); }

    // The start steps after the first frame: the loading view alone while the first load runs,
    // with no wheel to turn and no music; then the game, the wheels resting where the load
    // left them.
    void startSteps() {
        openPage(1920, 1080, tcBody(3, 347), 600);
        QVERIFY(!c()); // nothing before the first frame
        advance(0);
        QVERIFY(c() != nullptr);
        QVERIFY(c() != &appInstance<TripleChanceController>()); // the visit's own
        QCOMPARE(c()->resultViewModel(), &results());
        QVERIFY(page->showsLoadingView());
        QVERIFY(page->loadingView()->isVisible());
        QVERIFY(page->loadingView()->spinning());
        QVERIFY(!page->board() && !page->wheel(1) && !page->topBar());
        QVERIFY(c()->firstStartWheel() && c()->secondStopWheel() && c()->thirdStopWheel()); // do nothing
        QVERIFY(c()->socket());
        QVERIFY(until([&] { return page->backgroundShown(); }));
        QVERIFY(page->loadingView()->isVisible());
        screenshot("page_loading_1920x1080");
        QVERIFY(test::spinUntil([&] { return !page->showsLoadingView(); }));
        QVERIFY(waitForBoard());
        QVERIFY(!page->loadingView()->isVisible());
        QCOMPARE(requestsTo("/api/triple_chance/result").size(), 1);
        for (int ring = 1; ring <= 3; ++ring)
            QVERIFY(page->wheel(ring)->ownsHooksOf(c()));
        // The load stopped the wheels while none was shown: the new ones rest on 7, 4 and 3.
        QCOMPARE(c()->wheel1Index(), 7);
        advance(100);
        const double angles[] = {252, 144, 108};
        for (int ring = 1; ring <= 3; ++ring) {
            QVERIFY(!page->wheel(ring)->machine().isSpinning());
            page->wheel(ring)->grab();
            QVERIFY(qAbs(page->wheel(ring)->paintedRotation() - angles[ring - 1]) < 1e-6);
        }
        QVERIFY(!audio.played.contains(TripleChanceWheel::spinMusic));
    }

    // A first load that fails keeps the loading view; nothing of the game is made.
    void failedFirstLoadKeepsTheLoadingView() {
        openPage(1920, 1080, tcBody(3));
        server.clearFaults();
        server.fault({{"path", "/api/triple_chance/result"}, {"status", 500}});
        advance(0);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/triple_chance/result").size() == 1; }));
        QTest::qWait(200);
        advance(5000);
        QVERIFY(page->showsLoadingView());
        QVERIFY(!page->board());
        c()->firstStart();
        c()->secondStart();
        QCOMPARE(audio.played.size(), 0);
    }

    // With no bets BET, DOUBLE UP and CLEAR are shaded and do nothing; INFO always works.
    void buttons_data() {
        QTest::addColumn<bool>("bets");
        QTest::newRow("no bets") << false;
        QTest::newRow("a bet on the board") << true;
    }
    void buttons() {
        QFETCH(bool, bets);
        openPage(1920, 1080, tcBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        const PageContext place(page);
        if (bets)
            c()->singleAddBet(JsonMapValue(QString("12")), 2, 2, place);
        QCOMPARE(c()->betList().isEmpty(), !bets);
        for (GreenBtnWidget* b : {page->betButton(), page->doubleUpButton(), page->clearButton()})
            QCOMPARE(b->veiled(), !bets);
        QVERIFY(!page->infoButton()->veiled());
        QTest::mouseClick(page->infoButton(), Qt::LeftButton);
        Route* info = nav->top();
        QCOMPARE(info->kind(), Route::Kind::Dialog);
        QVERIFY(qobject_cast<triple_chance::InfoDialog*>(info->content()));
        nav->popIfTop(info);
        QCOMPARE(nav->top(), pageRoute.data());

        QTest::mouseClick(page->doubleUpButton(), Qt::LeftButton);
        QCOMPARE(c()->doubleTotal(), bets ? 4 : 0);
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        // The request reaches the server in its own time on a loaded machine; none must follow.
        if (bets)
            QVERIFY(until([&] { return requestsTo("/api/triple_chance/bet").size() == 1; }));
        QTest::qWait(300);
        QCOMPARE(requestsTo("/api/triple_chance/bet").size(), bets ? 1 : 0);
        if (bets)
            QVERIFY(until([&] { return !c()->betViewModel()->loading(); }));
        c()->singleAddBet(JsonMapValue(5), 2, 1, place);
        QVERIFY(!page->clearButton()->veiled());
        QTest::mouseClick(page->clearButton(), Qt::LeftButton);
        QVERIFY(c()->betList().isEmpty());
        QVERIFY(page->clearButton()->veiled());
    }

    // The countdown, the play and win plate, the lobby number, the balance and the clock.
    void textsShown_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("countdown");
        QTest::newRow("7 s of betting") << 7 << 1 << "07";
        QTest::newRow("a minute of betting") << 60 << 1 << "60";
        QTest::newRow("the draw") << 7 << 2 << "00";
    }
    void textsShown() {
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(QString, countdown);
        const ManualRound round(server);
        openPage(1920, 1080, tcBody(3, 347, 1, 250, {50, 200, 0}));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(tick(seconds, status));
        QCOMPARE(page->countdownText(), countdown);
        QCOMPARE(page->topBar()->periodText(), QString("1046"));
        appInstance<ProfileViewModel>().setBalance(Points::integer(12));
        QCOMPARE(page->topBar()->balanceText(), QString("12.00"));
        QCOMPARE(page->winText(), QString("WIN: 250"));
        QCOMPARE(page->openedAtText(), QString("14-03-25 16:05:09 PM"));
        clock.set(QDateTime(QDate(2025, 3, 14), QTime(17, 0, 0)));
        advance(2000);
        QCOMPARE(page->openedAtText(), QString("14-03-25 16:05:09 PM"));
        clock.set(QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9)));
    }

    // What the centre disc shows, and the pointer.
    void centre_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("bettingTime");
        QTest::addColumn<bool>("sliderTime");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("content");
        QTest::addColumn<bool>("pointer");
        using C = TripleChance::CentreContent;
        QTest::newRow("no result yet") << 0 << false << true << 2 << int(C::TripleText) << false;
        QTest::newRow("results, betting closed") << 3 << false << true << 2 << int(C::LastResult) << true;
        QTest::newRow("the draw with the strip")
            << 3 << true << true << 2 << int(C::MultiplierStrip) << false;
        QTest::newRow("strip set, betting phase") << 3 << true << true << 1 << int(C::TripleText) << false;
        QTest::newRow("betting open") << 3 << true << false << 2 << int(C::TripleText) << false;
    }
    void centre() {
        QFETCH(int, rows);
        QFETCH(bool, bettingTime);
        QFETCH(bool, sliderTime);
        QFETCH(int, status);
        QFETCH(int, content);
        QFETCH(bool, pointer);
        const ManualRound round(server);
        openPage(1920, 1080, tcBody(3, 347, 3));
        QVERIFY(waitForBoard());
        if (rows)
            QVERIFY(settled());
        else
            QVERIFY(results().results().isEmpty()); // the rows come 4 s after the answer
        QVERIFY(tick(30, status));
        c()->setBettingTime(bettingTime);
        c()->setSliderTime(sliderTime);
        QCOMPARE(int(page->centreContent()), content);
        QCOMPARE(page->slider()->isVisible(), content == int(TripleChance::CentreContent::MultiplierStrip));
        QCOMPARE(page->showsPointer(), pointer);
        if (content == int(TripleChance::CentreContent::LastResult)) {
            QCOMPARE(page->lastResultNumbers(), QStringList({"7", "47", "347"}));
            QCOMPARE(page->lastResultBadge().value_or(QString()), QString("assets/jackpot/3x.png"));
        }
    }

    // The results panel: a column per draw, the latest first; badges only where the
    // multiplier has one.
    void resultsPanel() {
        openPage(1920, 1080, tcBody(4, 347, 1));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        const auto cols = page->resultsPanel()->columns();
        QCOMPARE(cols.size(), 4);
        QCOMPARE(cols[0].triple, QString("347"));
        QCOMPARE(cols[0].twoDigits, QString("47"));
        QCOMPARE(cols[0].single, QString("7"));
        QVERIFY(!cols[0].badge);
        QCOMPARE(cols[3].badge.value_or(QString()), QString("assets/jackpot/3x.png"));
    }

    // A back request asks with the page's dialog; "Yes" leaves, opens the lobby in the game
    // page's place, and the teardown leaves once more.
    void backRequestThenYes() {
        openPage(1920, 1080, tcBody(3));
        QVERIFY(waitForBoard());
        QTest::keyClick(page, Qt::Key_Escape);
        Route* dialog = nav->top();
        QCOMPARE(dialog->kind(), Route::Kind::Dialog);
        auto* popUp = qobject_cast<ExitPopUp*>(dialog->content());
        QVERIFY(popUp);
        QVERIFY(!pageRoute->disposed()); // it cannot be popped
        screenshot("exit_dialog_1920x1080");
        QPointer<TripleChanceWheel> wheel = page->wheel(2);
        popUp->yesButton()->click();
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QVERIFY(pageRoute.isNull() || pageRoute->disposed());
        QVERIFY(!nav->routes().contains(dialog));
        QVERIFY(test::spinUntil([&] { return statusPosts("0") == 2; }));
        // Nothing reaches the wheels that went with the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!wheel || wheel->isDisposed());
    }

    // "No" closes the dialog; the top bar's quit uses the shared dialog.
    void topBarQuit_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void topBarQuit() {
        QFETCH(bool, yes);
        openPage(1920, 1080, tcBody(3));
        QVERIFY(waitForBoard());
        TripleChanceTop* top = page->topBar();
        QTest::mouseClick(top, Qt::LeftButton, {}, top->minimizeRect().center().toPoint());
        QCOMPARE(nav->top(), pageRoute.data());
        QTest::mouseClick(top, Qt::LeftButton, {}, top->quitRect().center().toPoint());
        auto* popUp = qobject_cast<Luck12ExitPopUp*>(nav->top()->content());
        QVERIFY(popUp);
        if (!yes) {
            popUp->noButton()->click();
            QCOMPARE(nav->top(), pageRoute.data());
            QTest::qWait(200);
            QCOMPARE(statusPosts("0"), 0);
            return;
        }
        popUp->yesButton()->click();
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QVERIFY(test::spinUntil([&] { return statusPosts("0") == 2; }));
    }

    // After the page is taken down the controller's wheel operations reach nothing.
    void takenDownPageIsNotTouched() {
        openPage(1920, 1080, tcBody(3));
        QVERIFY(waitForBoard());
        QPointer<TripleChanceController> controller = c();
        nav->removeAllAndPush(new Route(Route::Kind::Page, new PlainPage, "/login"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (controller) {
            controller->firstStart();
            controller->secondStop(3);
            controller->thirdStop(4);
            controller->setData(60, 1);
        }
        advance(5000);
        QCoreApplication::processEvents();
    }

    // In the betting phase a tick repaints the countdown alone, a bet the board it is on, the
    // play plate, the top bar's balance and the shades that lift; the clock sleeps at rest.
    void aChangeRepaintsOnlyWhatShowsIt_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("repainted");
        QTest::newRow("countdown tick") << "tick" << QStringList{"countdown"};
        QTest::newRow("bet placed") << "bet" << QStringList{"singleBetGrid", "playWin",   "tripleChanceTop",
                                                            "BET",           "DOUBLE UP", "CLEAR"};
        QTest::newRow("chip chosen") << "chip" << QStringList{"chipBar"};
    }
    void aChangeRepaintsOnlyWhatShowsIt() {
        QFETCH(QString, change);
        QFETCH(QStringList, repainted);
        const ManualRound round(server);
        openPage(1920, 1080, tcBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(tick(60, 1));
        c()->setBettingTime(true);
        advance(0);
        QCoreApplication::processEvents();
        FrameClock* clock = FrameClock::of(page);
        QCOMPARE(clock->parent(), page.data());
        QCOMPARE(clock->subscriberCount(), 0);
        test::PagePaints paints(page);
        if (change == "tick")
            QVERIFY(tick(59, 1));
        else if (change == "bet")
            c()->singleAddBet(JsonMapValue(4), 2, 1, PageContext(page));
        else
            c()->selectChips(3, 20);
        QCoreApplication::processEvents();
        const QStringList parts{"countdown",
                                "singleBetGrid",
                                "doubleBetGrid",
                                "tripleBetGrid",
                                "playWin",
                                "tripleChanceTop",
                                "tripleChanceResult",
                                "centre",
                                "drawTime",
                                "message",
                                "chipBar",
                                "clock",
                                "BET",
                                "DOUBLE UP",
                                "CLEAR",
                                "INFO"};
        for (const QString& name : parts) {
            auto* w = page->findChild<QWidget*>(name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2((paints.count(w) > 0) == repainted.contains(name), qPrintable(name));
        }
        for (int ring = 1; ring <= 3; ++ring)
            QCOMPARE(paints.count(page->wheel(ring)), 0);
        QVERIFY(paints.painted(page) != QRegion(page->rect()));
    }

    // A draw's frames repaint the wheels, not the boards.
    void aSpinRepaintsTheWheelsAlone() {
        const ManualRound round(server);
        openPage(1920, 1080, tcBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(tick(30, 1));
        test::PagePaints paints(page);
        c()->firstStart();
        c()->secondStart();
        advance(300);
        QVERIFY(FrameClock::of(page)->isRunning());
        QVERIFY(paints.count(page->wheel(1)) > 3);
        for (const char* name :
             {"singleBetGrid", "doubleBetGrid", "tripleBetGrid", "tripleChanceTop", "playWin"})
            QCOMPARE(paints.count(page->findChild<QWidget*>(name)), 0);
    }

    void screenshots_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide") << 1920 << 1080;
        QTest::newRow("narrow") << 800 << 600;
    }
    void screenshots() {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString size = QString("%1x%2").arg(width).arg(height);
        const ManualRound round(server);
        openPage(width, height, tcBody(10, 347, 3, 250, {50, 200, 0}));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        // The win notice of the first load.
        QVERIFY(until([&] { return window->findChild<triple_chance::WinNoticeEntry*>() != nullptr; }));
        QPointer<triple_chance::WinNoticeEntry> notice = window->findChild<triple_chance::WinNoticeEntry*>();
        QCOMPARE(notice->notice().rowTexts(), QStringList({"SINGLE  : 50", "DOUBLE  : 200", "TRIPLE  : 0"}));
        QVERIFY(tick(110, 1));
        screenshot("page_win_notice_" + size);
        closeWinNotice(); // 10 s after it came
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!notice || notice->isHidden());

        // Betting: bets on all three boards.
        QVERIFY(tick(60, 1));
        const PageContext place(page);
        c()->selectChips(3, 20);
        c()->singleAddBet(JsonMapValue(7), 20, 1, place);
        c()->singleAddBet(JsonMapValue(2), 20, 1, place);
        c()->doubleRowAddBets(4, 20, place);
        c()->singleAddBet(JsonMapValue(QString("47")), 20, 2, place);
        c()->updateGrid(300, 3);
        c()->tripleColumnAddBets(7, 20, "300", place);
        c()->setRenD(1);
        c()->randomDoubleBets(10, 20, place);
        QVERIFY(!page->betButton()->veiled());
        screenshot("page_betting_" + size);

        // The draw: the wheels turn, the strip slides in the centre.
        QVERIFY(tick(7, 1));
        QVERIFY(tick(10, 2));
        c()->setSliderTime(true);
        c()->setBettingTime(true);
        c()->firstStart();
        c()->secondStart();
        c()->thirdStart();
        advance(1300);
        QVERIFY(page->slider()->isVisible());
        // A badge in full view of the strip's window (they stand 14.5 % of the width apart).
        QVERIFY(test::runUntil(
            scheduler,
            [&] {
                const double w = screenWidth, row = MultiplierStrip::rowOffset(page->slider()->progress());
                for (int k = 0; k < 90; ++k) {
                    const double left = row + 0.05 * w + k * 0.145 * w;
                    if (left >= 0 && left + 0.045 * w <= 0.08 * w)
                        return true;
                }
                return false;
            },
            9000ms, 17ms));
        screenshot("page_draw_" + size);

        // The result: the wheels at rest on the draw, the highlight and the pointer.
        c()->firstStop(7);
        c()->secondStop(4);
        c()->thirdStop(3);
        c()->setWin1stNumber("7");
        c()->setWin2ndNumber("47");
        c()->setWin3rdNumber("347");
        c()->setResultShowTime(true);
        c()->setBettingTime(false);
        advance(6000);
        QVERIFY(page->showsPointer());
        QCOMPARE(c()->blockStart(), 300);
        screenshot("page_result_" + size);
    }

    // Opening holds the UI for no decode of a picture: the loading view shows while the
    // background and then the game view's pictures are decoded off the UI thread, and the game
    // view shows once they are in. Stakes on every board, the random and block picks, the
    // chosen chip, the badges and the sliding strip then find theirs at hand, and what it shows
    // is what it shows once every picture it asked for afterwards is in too.
    void opensWithoutDecodingOnTheUiThread_data() { screenshots_data(); }
    void opensWithoutDecodingOnTheUiThread() {
        QFETCH(int, width);
        QFETCH(int, height);
        PictureStore& store = PictureStore::instance();
        const ManualRound round(server);
        openPage(width, height, tcBody(10, 347, 3, 250), 600);
        const int decodes = store.decodeCount();
        advance(0);
        QVERIFY(page->loadingView()->isVisible());
        QVERIFY(waitForBoard());
        QVERIFY(page->board()->isVisible() && !page->loadingView()->isVisible());
        QVERIFY(settled());
        // The first load's win notice finds its picture too.
        QVERIFY(until([&] { return window->findChild<triple_chance::WinNoticeEntry*>() != nullptr; }));
        window->grab();
        closeWinNotice();
        QVERIFY(tick(60, 1));
        const PageContext place(page);
        c()->selectChips(3, 20);
        c()->singleAddBet(JsonMapValue(7), 20, 1, place);
        c()->doubleRowAddBets(4, 20, place);
        c()->updateGrid(300, 3);
        c()->tripleColumnAddBets(7, 20, "300", place);
        c()->setRenD(1);
        c()->randomDoubleBets(10, 20, place);
        advance(0);
        const QImage betting = window->grab().toImage();
        // Nothing was left to ask for.
        QVERIFY(test::paintsTheSameOncePicturesAreIn(window, betting));
        QVERIFY(tick(10, 2));
        c()->setSliderTime(true);
        c()->setBettingTime(true);
        c()->firstStart();
        advance(1300);
        QVERIFY(page->slider()->isVisible());
        window->grab();
        c()->firstStop(7);
        c()->setWin1stNumber("7");
        c()->setResultShowTime(true);
        c()->setBettingTime(false);
        advance(6000);
        window->grab();
        // The pointer's animation is the one picture decoded on the UI thread: the store
        // prepares no animated picture off it.
        QVERIFY(page->showsPointer());
        QCOMPARE(store.decodeCount() - decodes, 1);
    }
};

QTEST_MAIN(TripleChancePageTest)
#include "test_triple_chance_page.moc"
