#include "common/card_page_stage.h"
#include "common/page_paints.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "games/common/widgets/luck12_exit_pop_up.h"
#include "games/common/widgets/multiplier_strip.h"
#include "games/common/widgets/painted_panel.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/luck12_new_exit_pop_up.h"
#include "games/lucky_card_new/widgets/lucky12_new_result.h"
#include "games/lucky_card_new/widgets/lucky12_new_strips.h"
#include "games/lucky_card_new/widgets/lucky12_new_top.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"
#include "games/lucky_card_new/widgets/lucky_new_btn.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "games/lucky_card_new/widgets/lucky_new_random_picks.h"
#include "games/lucky_card_new/widgets/lucky_new_timer.h"
#include "games/lucky_card_new/widgets/lucky_new_wheels.h"
#include "shell/view_model/profile_view_model.h"

#include <QPainter>
#include <QPushButton>
#include <QScreen>

using namespace vg;
using namespace std::chrono_literals;

// The page against the stand-in server, its round clock running.
class LuckyNewPageTest : public QObject, public test::CardPageStage<LuckyCardNew, LuckyCardNewController> {
    Q_OBJECT

public:
    LuckyNewPageTest() : CardPageStage("/api/luckycard/result", "lucky_new") {}

private:
    int statusPosts(const QString& status) {
        int n = 0;
        for (const auto& r : requestsTo("/api/logout"))
            n += test::bodyOf(r).value("status").toString() == status;
        return n;
    }
    bool stopped() const {
        for (const QString& line : audio.log)
            if (line.startsWith("stop "))
                return true;
        return false;
    }
    // The round clock stopped for one case, so that each tick is the test's own.
    struct ManualRound {
        StandInServer& server;
        explicit ManualRound(StandInServer& s) : server(s) { setManual(true); }
        ~ManualRound() { setManual(false); }
        void setManual(bool manual) {
            server.control("POST", "/control/luckycard/manual", QJsonObject{{"manual", manual}});
        }
    };
    // A tick of the round, as the server emits it, handled by the page's controller.
    bool tick(int seconds, int status) {
        if (!until([&] { return c() && c()->socket() && c()->socket()->connected(); }))
            return false;
        server.control("POST", "/control/luckycard/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        return until([&] { return c()->timerBetTime() == seconds && c()->timerStatus() == status; });
    }
    // The page at 1920x1080 on three results, settled, in a betting tick.
    bool bettingOnThreeResults() {
        openPage(1920, 1080, resultBody(3));
        if (!waitForBoard() || !settled() || !tick(60, 1))
            return false;
        advance(0);
        return true;
    }
    // The board with the first load's rows, 4 s after its answer, the balance read and the
    // rows' pictures in (they come off the UI thread a frame or two after the rows).
    bool settled() {
        advance(4000);
        if (!until([&] {
                return page->hubContent() == LuckyCardNew::HubContent::LastResult &&
                       appInstance<ProfileViewModel>().balance().toDouble() > 0;
            }))
            return false;
        advance(0);
        if (!until([] { return PictureStore::instance().busyWorkers() == 0; }))
            return false;
        advance(0);
        return true;
    }

private slots:
    void initTestCase() { startStage(); }
    void init() { beginCase(); }
    void cleanup() { endCase(); }

    // The start steps after the first frame, the loading view, then the board.
    void startSteps() {
        server.fault({{"path", "/api/luckycard/result"}, {"body", resultBody(3)}, {"delayMs", 600}});
        openPage(1920, 1080, resultBody(3));
        server.clearFaults();
        server.fault({{"path", "/api/luckycard/result"}, {"body", resultBody(3)}, {"delayMs", 600}});
        QVERIFY(!c()); // nothing before the first frame
        advance(0);
        QVERIFY(c() != nullptr);
        QVERIFY(c() != &appInstance<LuckyCardNewController>()); // the visit's own
        QCOMPARE(c()->resultViewModel(), &appInstance<Lucky12NewResultViewModel>());
        QVERIFY(page->hasFocus());
        // The load is under way: the loading view alone, no board.
        QVERIFY(page->showsLoadingView());
        QVERIFY(!page->board() && !page->topBar() && !page->firstWheel());
        // Do-nothing hooks until the wheels set theirs.
        QVERIFY(c()->lucky12NewStartWheel() && c()->lucky12NewSecondStopWheel());
        QVERIFY(c()->socket());
        screenshot("page_loading_1920x1080");
        QVERIFY(test::spinUntil([&] { return !page->showsLoadingView(); }));
        QVERIFY(waitForBoard());
        QCOMPARE(requestsTo("/api/luckycard/result").size(), 1);
        QVERIFY(page->firstWheel()->ownsHooksOf(c()));
        QVERIFY(page->secondWheel()->ownsHooksOf(c()));
        // The rows arrive 4 s after the answer; until then nothing of them shows.
        QCOMPARE(page->gameIdText(), QString("GAME ID:"));
        QCOMPARE(page->hubContent(), LuckyCardNew::HubContent::Nothing);
        QCOMPARE(page->stand(), LuckyCardNew::Stand::None);
        advance(4000);
        QVERIFY(test::spinUntil([&] { return page->hubContent() == LuckyCardNew::HubContent::LastResult; }));
        QCOMPARE(page->gameIdText(), QString("GAME ID:4101"));
        QCOMPARE(page->stand(), LuckyCardNew::Stand::Still);
        QCOMPARE(page->winText(), QString());
    }

    // A first load that fails keeps the loading view.
    void failedFirstLoadKeepsTheLoadingView() {
        openPage(1920, 1080, resultBody(3));
        server.clearFaults();
        server.fault({{"path", "/api/luckycard/result"}, {"status", 500}});
        advance(0);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/luckycard/result").size() == 1; }));
        QTest::qWait(200);
        advance(5000);
        QVERIFY(page->showsLoadingView());
        QVERIFY(!page->board());
        // Keys work as on the board.
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->isSubmitting());
    }

    // Veils of the four buttons, and taps on a veiled one do nothing.
    void veils_data() {
        QTest::addColumn<bool>("bets");
        QTest::addColumn<bool>("repeatLog");
        QTest::addColumn<bool>("betVeiled");
        QTest::addColumn<bool>("repeatVeiled");
        QTest::newRow("nothing placed") << false << false << true << true;
        QTest::newRow("bets on the board") << true << true << false << true;
        QTest::newRow("cleared, last bets kept") << false << true << true << false;
    }
    void veils() {
        QFETCH(bool, bets);
        QFETCH(bool, repeatLog);
        QFETCH(bool, betVeiled);
        QFETCH(bool, repeatVeiled);
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        const PageContext place(page);
        if (repeatLog) {
            c()->luckyAddBet(c()->cards().at(0).id, c()->chipValue(), 0, place);
            if (!bets)
                QTest::mouseClick(page->clearButton(), Qt::LeftButton);
        }
        QCOMPARE(c()->cardBets().isEmpty(), !bets);
        QCOMPARE(c()->repeatLog().isEmpty(), !repeatLog);
        QCOMPARE(page->betButton()->veiled(), betVeiled);
        QCOMPARE(page->clearButton()->veiled(), betVeiled);
        QCOMPARE(page->doubleButton()->veiled(), betVeiled);
        QCOMPARE(page->repeatButton()->veiled(), repeatVeiled);
        const int play = c()->totalPlay();
        QTest::mouseClick(page->repeatButton(), Qt::LeftButton);
        QCOMPARE(c()->totalPlay() == play, repeatVeiled);
    }

    void enterWithNoBets() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        enterWithNoBetsHoldsTheGuard("/api/luckycard/bet");
    }

    // "Bet" holds for 1 s from its tap even when the answer is back well before: the next board
    // goes out only from the second's end on.
    void betHoldsOneSecondAfterItsTap() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        const PageContext place(page);
        c()->luckyAddBet(c()->cards().at(0).id, c()->chipValue(), 0, place);
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QVERIFY(until([&] { return c()->cardBets().isEmpty() && !c()->betViewModel()->loading(); }));
        QCOMPARE(requestsTo("/api/luckycard/bet").size(), 1);

        c()->luckyAddBet(c()->cards().at(1).id, c()->chipValue(), 1, place);
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        advance(999);
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QTest::qWait(200);
        QCOMPARE(requestsTo("/api/luckycard/bet").size(), 1);
        QCOMPARE(c()->cardBets().size(), 1);
        advance(1);
        QVERIFY(!page->isSubmitting());
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QVERIFY(
            until([&] { return requestsTo("/api/luckycard/bet").size() == 2 && c()->cardBets().isEmpty(); }));
    }

    // Enter while a submission from "Bet" is waiting for its answer sends nothing; nor does a
    // second "Bet" a second later.
    void noSecondRequestWhileOneWaits() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        server.fault({{"path", "/api/luckycard/bet"}, {"hang", true}});
        c()->luckyAddBet(c()->cards().at(2).id, c()->chipValue(), 2, PageContext(page));
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/luckycard/bet").size() == 1; }));
        QVERIFY(c()->betViewModel()->loading());
        advance(1000);
        QVERIFY(!page->isSubmitting());
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->isSubmitting());
        advance(1000);
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QTest::qWait(300);
        QCOMPARE(requestsTo("/api/luckycard/bet").size(), 1);
    }

    // Backspace closes the page, stops the audio and opens the quit dialog over the page below;
    // "Yes" opens the lobby and the game status "0" goes once.
    void backspaceThenYes() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        audio.log.clear();
        QTest::keyClick(page, Qt::Key_Backspace);
        QVERIFY(pageRoute.isNull() || pageRoute->disposed());
        QVERIFY(stopped());
        Route* dialog = nav->top();
        QCOMPARE(dialog->kind(), Route::Kind::Dialog);
        auto* popUp = qobject_cast<Luck12NewExitPopUp*>(dialog->content());
        QVERIFY(popUp);
        QCOMPARE(nav->routes().at(nav->routes().size() - 2)->name(), QString("/splash"));
        QVERIFY(test::spinUntil([&] { return statusPosts("0") == 1; }));
        popUp->yesButton()->click();
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QTest::qWait(300);
        QCOMPARE(statusPosts("0"), 1);
    }

    // The top bar's quit: the lobby over the page, which stays beneath; clearing the stack
    // later posts nothing more.
    void topBarQuitThenStackCleared() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        Lucky12NewTop* top = page->topBar();
        QTest::mouseClick(top, Qt::LeftButton, {}, top->closeRect().center().toPoint());
        auto* popUp = qobject_cast<Luck12ExitPopUp*>(nav->top()->content());
        QVERIFY(popUp);
        screenshot("quit_dialog_1920x1080");
        popUp->yesButton()->click();
        QCOMPARE(nav->top()->name(), QString("/dashboard"));
        QVERIFY(nav->routes().contains(pageRoute.data()));
        QVERIFY(test::spinUntil([&] { return statusPosts("0") == 1; }));
        QVERIFY(!c()->socket());
        nav->removeAllAndPush(new Route(Route::Kind::Page, new PlainPage, "/login"));
        QTest::qWait(300);
        advance(10000);
        QTest::qWait(100);
        QCOMPARE(statusPosts("0"), 1);
    }

    // A winning card that matches no card marks none and a multiplier without a badge shows
    // none: the answer is a draw all the same, on the hub, in the strip and on the board.
    void outOfTableDrawsShowNothing() {
        openPage(1920, 1080,
                 "{\"success\":true,\"win_amount\":0,\"result_16\":["
                 "{\"period_no\":80,\"win_number\":13,\"card_index\":1,\"color_index\":2,\"jackpot\":11},"
                 "{\"period_no\":79,\"win_number\":0,\"card_index\":0,\"color_index\":0,\"jackpot\":-3},"
                 "{\"period_no\":78,\"win_number\":13,\"card_index\":2,\"color_index\":1,\"jackpot\":1e9},"
                 "{\"period_no\":77,\"win_number\":0,\"card_index\":2,\"color_index\":3,"
                 "\"jackpot\":4294967298}]}");
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QCOMPARE(page->gameIdText(), QString("GAME ID:81"));
        QCOMPARE(page->resultStrip()->cellCount(), 4);
        c()->setResultShowTime(true);
        for (int i = 0; i < c()->cards().size(); ++i)
            QCOMPARE(page->board()->getRibbonImage(i), QString(LuckyNewBoardView::yellowRibbon));
        const auto& rows = appInstance<Lucky12NewResultViewModel>().results();
        for (const auto& row : rows)
            QVERIFY(!lucky_new::picturesOf(*c(), row).badge);
        QCOMPARE(lucky_new::picturesOf(*c(), rows.first()).rank, c()->rankImages().at(1));
    }

    void stampDoesNotAdvance() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QCOMPARE(page->openedAtText(), QString("14-03-25 16:05:09 PM"));
        clock.set(QDateTime(QDate(2025, 3, 14), QTime(17, 0, 0)));
        advance(65000);
        QCOMPARE(page->openedAtText(), QString("14-03-25 16:05:09 PM"));
        clock.set(QDateTime(QDate(2025, 3, 14), QTime(16, 5, 9)));
    }

    // In the betting phase a change repaints only the parts that show it: a tick of the
    // countdown the timer alone, a bet the board (and the balance on the top bar); the page
    // paints its background only under the parts that repainted.
    void aChangeRepaintsOnlyWhatShowsIt_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("board");
        QTest::addColumn<bool>("topBar");
        QTest::addColumn<bool>("results");
        QTest::newRow("countdown tick") << "tick" << true << false << false << false;
        QTest::newRow("bet placed") << "bet" << false << true << true << false;
    }
    void aChangeRepaintsOnlyWhatShowsIt() {
        QFETCH(QString, change);
        QFETCH(bool, timer);
        QFETCH(bool, board);
        QFETCH(bool, topBar);
        QFETCH(bool, results);
        const ManualRound round(server);
        QVERIFY(bettingOnThreeResults());
        test::PagePaints paints(page);
        if (change == "tick")
            QVERIFY(tick(59, 1));
        else
            c()->luckyAddBet(c()->cards().at(2).id, c()->chipValue(), 2, PageContext(page));
        QCoreApplication::processEvents();
        QCOMPARE(paints.count(page->timer()) > 0, timer);
        QCOMPARE(paints.count(page->board()) > 0, board);
        QCOMPARE(paints.count(page->topBar()) > 0, topBar);
        QCOMPARE(paints.count(page->resultStrip()) > 0, results);
        QVERIFY(paints.count(page) > 0);
        const QRegion background = paints.painted(page);
        QVERIFY(background.subtracted(paints.paintedBelow({page->board()->parentWidget()})).isEmpty());
        QVERIFY(background != QRegion(page->rect()));
    }

    // Nothing but a running animation wakes the page, on its own clock: with the chosen chip's
    // turn (which never ends) out of view, the newest draw's light is all that runs in the
    // betting phase, and a win adds the stand's animation.
    void theClockRunsOnlyForAnimations_data() {
        QTest::addColumn<int>("winAmount");
        QTest::addColumn<int>("animations");
        QTest::newRow("betting: the newest draw's light") << 0 << 1;
        QTest::newRow("a win: the light and the stand") << 300 << 2;
    }
    void theClockRunsOnlyForAnimations() {
        QFETCH(int, winAmount);
        QFETCH(int, animations);
        const ManualRound round(server);
        openPage(1920, 1080, resultBody(3, winAmount));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        advance(2000); // a win's notice closes
        QVERIFY(tick(60, 1));
        FrameClock* clock = FrameClock::of(page);
        QCOMPARE(clock->parent(), page.data()); // the page's own
        page->chipRow()->hide();
        advance(500);
        QVERIFY(page->resultStrip()->isLightBlinking());
        QCOMPARE(page->stand(), winAmount ? LuckyCardNew::Stand::Animated : LuckyCardNew::Stand::Still);
        QCOMPARE(clock->subscriberCount(), animations);
        QVERIFY(clock->isRunning());
        // They wake the clock only at their changes of frame: the light five times a second,
        // the stand some eight more, not on each of the display's sixty frames.
        const quint64 frames0 = clock->frameCount();
        advance(1000);
        const auto wakes = clock->frameCount() - frames0;
        QVERIFY2(wakes >= 4 && wakes <= (winAmount ? 16u : 6u), qPrintable(QString::number(wakes)));
    }

    // The chosen chip turns over the edges of the result strip and of the RANDOM PICKS box, and
    // under the top row of the draw time's line: its frames repaint the row alone, which copies
    // what lies beneath it from the pictures the page, the strip and the box keep, drawing none
    // of them anew (the strip draws only its newest cell anew, for its light's changes), and
    // leave the line's empty top row alone (it draws only for a new draw time).
    void theTurningChipRedrawsNothingBeside() {
        const ManualRound round(server);
        QVERIFY(bettingOnThreeResults());
        Lucky12NewCoinList* chips = page->chipRow();
        Lucky12NewResult* results = page->resultStrip();
        LuckyNewRandomPicks* picks = page->randomPicks();
        PaintedPanel* line = page->drawTimeLine();
        QVERIFY(chips->spinningIndex());
        const int resultsDrawn = results->timesDrawn(), picksDrawn = picks->timesDrawn();
        const int lightDrawn = results->timesLightDrawn(), lineDrawn = line->timesDrawn();
        test::PagePaints paints(page);
        advance(1000);
        QVERIFY2(paints.count(chips) >= 5, qPrintable(QString::number(paints.count(chips))));
        const QRect row = paints.areaOf(chips);
        QVERIFY(!paints.painted(page).intersects(row));
        QVERIFY(!paints.painted(results).intersects(row));
        QCOMPARE(paints.count(picks), 0);
        QCOMPARE(picks->timesDrawn(), picksDrawn);
        QCOMPARE(results->timesDrawn(), resultsDrawn);
        const int redrawn = results->timesLightDrawn() - lightDrawn;
        QVERIFY2(redrawn <= 6, qPrintable(QString::number(redrawn)));
        QVERIFY2(paints.count(line) >= 5, qPrintable(QString::number(paints.count(line))));
        QVERIFY(!paints.painted(line).isEmpty());
        QCOMPARE(line->timesDrawn(), lineDrawn);
        // A draw time a minute later is drawn anew.
        QVERIFY(tick(120, 1));
        advance(0);
        QVERIFY(until([&] { return line->timesDrawn() > lineDrawn; }));
    }

    // The chip row paints what lies beneath itself: around its chips the screen shows what the
    // window shows without the row, at each change of the strip's light (the newest cell stands
    // partly under the row, away from the turning chip) and for new cells.
    void theChipRowShowsWhatChangesBeneathIt() {
        const ManualRound round(server);
        QVERIFY(bettingOnThreeResults());
        Lucky12NewCoinList* chips = page->chipRow();
        Lucky12NewResult* strip = page->resultStrip();
        const QPoint origin = chips->mapTo(window, QPoint(0, 0));
        const QRect turning = chips->turningArea().translated(origin);
        const QRect newest =
            strip->cellRect(0).toAlignedRect().translated(strip->mapTo(window, QPoint(0, 0)));
        const QRect row(origin, chips->size());
        QVERIFY(newest.intersects(row) && !newest.intersects(turning));
        // Beyond each chip's ring and its antialiased edge.
        const auto onAChip = [&](const QPoint& at) {
            for (int i = 0; !chips->chipRect(i).isEmpty(); ++i) {
                const QRectF r = chips->chipRect(i).translated(origin);
                const QPointF d = QPointF(at) - r.center();
                if (std::hypot(d.x(), d.y()) <= r.width() / 2 + Lucky12NewCoinList::look.ringWidth / 2 + 2)
                    return true;
            }
            return false;
        };
        const auto shownAsFresh = [&] {
            const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
            chips->hide();
            const QImage beneath = window->grab().toImage();
            chips->show();
            int compared = 0;
            for (int y = row.top(); y <= row.bottom(); ++y)
                for (int x = row.left(); x <= row.right(); ++x) {
                    if (onAChip({x, y}))
                        continue;
                    if (shown.pixel(x, y) != beneath.pixel(x, y))
                        return false;
                    compared += newest.contains(x, y);
                }
            return compared > 0;
        };
        QVERIFY(shownAsFresh());
        // Compared as each change is painted, before the time moves on.
        int changes = 0;
        connect(strip, &Lucky12NewResult::areaChanged, this, [&] { ++changes; });
        const Millis frame = FrameClock::of(page)->interval();
        for (int i = 0; i < 6; ++i) {
            const int seen = changes;
            for (int step = 0; step < 30 && changes == seen; ++step)
                advance(int(frame.count()));
            QVERIFY(changes > seen);
            QVERIFY2(shownAsFresh(), qPrintable(QString::number(i)));
        }
        auto& results = appInstance<Lucky12NewResultViewModel>();
        QList<lucky_new::Result16> rows = results.results();
        rows.removeLast();
        results.setListData(rows);
        advance(0);
        QVERIFY(test::spinUntil([] { return PictureStore::instance().busyWorkers() == 0; }));
        advance(0);
        QVERIFY(shownAsFresh());
    }

    // Opening holds the UI for no decode of a still picture: the board stays hidden over the
    // background until what it paints has been decoded off the UI thread. Then stakes of every
    // chip's look, a staked ribbon, the multiplier strip, the golden stand and the win pop-up
    // find theirs in, a new draw's rank, suit and badge come off the UI thread a frame later, and
    // what the page shows is what it shows once every picture it asked for is in; after a resize
    // the same holds at the new size. The animations alone are decoded where they show: the
    // newest draw's light, the stand's and the winner's ribbon.
    void opensWithoutDecodingOnTheUiThread_data() { screenshots_data(); }
    void opensWithoutDecodingOnTheUiThread() {
        QFETCH(int, width);
        QFETCH(int, height);
        PictureStore& store = PictureStore::instance();
        const ManualRound round(server);
        const int decodes = store.decodeCount();
        openPage(width, height, resultBody(10));
        advance(0);
        QVERIFY(until([&] { return page->board() != nullptr; }));
        if (!page->isReady())
            QVERIFY(!page->board()->isVisible() && !page->chipRow()->isVisible());
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QCOMPARE(store.decodeCount() - decodes, 1); // the light
        // What was painted while the page only surveyed its pictures was not kept.
        const auto paintsAsAFreshOne = [](QWidget* shown, QWidget* fresh) {
            const auto drawn = [](QWidget* w) {
                QImage out(w->size(), QImage::Format_ARGB32_Premultiplied);
                out.fill(Qt::transparent);
                w->render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
                return out;
            };
            return drawn(shown) == drawn(fresh);
        };
        LuckyNewBoardView board(c(), &appInstance<Lucky12NewResultViewModel>());
        QVERIFY(paintsAsAFreshOne(page->board(), &board));
        LuckyNewRandomPicks picks(c());
        QVERIFY(paintsAsAFreshOne(page->randomPicks(), &picks));

        QVERIFY(tick(60, 1));
        const PageContext place(page);
        c()->chipSelectIndex(2, 5);
        // Each of the chip pictures a stake may show.
        const QList<int> amounts{1, 5, 10, 20, 50, 100, 500};
        for (int i = 0; i < amounts.size(); ++i)
            c()->luckyAddBet(c()->cards().at(i).id, amounts[i], i, place);
        c()->addColumnBet(place, 1);
        c()->addRowBet(place, 2);
        QCOMPARE(page->board()->cardStake(c()->cards().at(6).id), 500);
        QVERIFY(page->board()->rowStake(2) > 0 && page->board()->columnStake(1) > 0);
        advance(0);
        const QImage betting = window->grab().toImage();
        // Nothing was left to ask for.
        QVERIFY(test::paintsTheSameOncePicturesAreIn(window, betting));
        QCOMPARE(store.decodeCount() - decodes, 1);

        // The draw: the multiplier strip on the hub, the wheels turning; then a new draw with a
        // win, on the winning card's ribbon, the pop-up and the golden stand's animation.
        QVERIFY(tick(10, 1));
        QVERIFY(tick(10, 2));
        advance(1300);
        QVERIFY(page->slider()->isVisible() && page->firstWheel()->machine().isSpinning());
        window->grab();
        QJsonArray rows = drawRows(10);
        rows.prepend(QJsonObject{{"id", 901},
                                 {"period_no", 4101},
                                 {"win_number", 5},
                                 {"card_index", 0},
                                 {"color_index", 1},
                                 {"jackpot", 6},
                                 {"status", 1},
                                 {"time", "2025-03-14 16:02:00"}});
        answerResultsWith(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"success", true}, {"win_amount", 300}, {"result_16", rows}})
                .toJson(QJsonDocument::Compact)));
        QVERIFY(tick(8, 2));
        QVERIFY(until([&] { return c()->cardIndex() == 0; })); // the answer is in
        advance(4000);
        QVERIFY(until([&] { return window->findChild<QWidget*>("winPopUp") != nullptr; }));
        QCOMPARE(page->gameIdText(), QString("GAME ID:4102"));
        QCOMPARE(page->stand(), LuckyCardNew::Stand::Animated);
        QVERIFY(page->board()->isRibbonAnimating());
        window->grab();
        QVERIFY(until([&] { return store.busyWorkers() == 0; }));
        advance(0);
        window->grab();
        QCOMPARE(store.decodeCount() - decodes, 3);

        // A board shown while its pictures are away would paint them itself: not at a new size.
        const QSize other = width == 1920 ? QSize(1000, 700) : QSize(1920, 1080);
        updateScreenMetrics(other.width(), other.height());
        window->resize(other);
        nav->resize(other);
        QCoreApplication::processEvents();
        QVERIFY(!page->board()->isVisible());
        QVERIFY(waitForBoard());
        QVERIFY(until([&] { return store.busyWorkers() == 0; }));
        advance(0);
        window->grab();
        // The three animations again, at their new sizes.
        QCOMPARE(store.decodeCount() - decodes, 6);
    }

    void screenshots_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("wide") << 1920 << 1080;
        QTest::newRow("not wide") << 1000 << 700;
    }
    void screenshots() {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString size = QString("%1x%2").arg(width).arg(height);
        // The phases below are set by hand: a tick of the server's own clock must not change them
        // while the strip is watched (on a slow machine its 9 s take long enough for one).
        const ManualRound round(server);
        openPage(width, height, resultBody(10, 300, 9));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        // The win notice of the first load.
        QVERIFY(until([&] { return window->findChild<QWidget*>("winPopUp") != nullptr; }));
        QCOMPARE(window->findChild<QWidget*>("winPopUp")->property("amountText").toString(),
                 QString("\u20B9300.00"));
        QCOMPARE(window->findChild<QWidget*>("winPopUp")->property("heading").toString(),
                 QString("YOU HAVE WON"));
        screenshot("page_win_popup_" + size);
        advance(2000);
        QVERIFY(until([&] {
            auto* notice = window->findChild<QWidget*>("winPopUp");
            return !notice || notice->isHidden();
        }));
        QCOMPARE(page->stand(), LuckyCardNew::Stand::Animated);
        QCOMPARE(page->winText(), QString("300"));
        screenshot("page_results_" + size);

        const PageContext place(page);
        c()->setResultShowTime(true);
        c()->chipSelectIndex(3, 10);
        c()->luckyAddBet(c()->cards().at(4).id, 10, 4, place);
        c()->luckyAddBet(c()->cards().at(4).id, 500, 4, place);
        c()->addColumnBet(place, 1);
        c()->addRowBet(place, 2);
        QCOMPARE(page->board()->getRibbonImage(4), QString(LuckyNewBoardView::pinkRibbon));
        QCOMPARE(page->board()->getRibbonImage(0), QString(LuckyNewBoardView::greenRibbon)); // card 9 won
        QVERIFY(!page->betButton()->veiled());
        screenshot("page_bets_" + size);

        // The draw: betting closed, the multiplier strip turns on the hub.
        c()->setBettingTime(true);
        c()->setSliderTime(true);
        QCOMPARE(page->hubContent(), LuckyCardNew::HubContent::MultiplierStrip);
        QVERIFY(page->slider()->isVisible());
        QCOMPARE(page->stand(), LuckyCardNew::Stand::None);
        QCOMPARE(page->board()->idleText(), QString());
        // The badges stand 14.5 % of the width apart in a window of 8 %: wait for one in full view,
        // the strip sliding on the page's frame clock.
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
    }
};

QTEST_MAIN(LuckyNewPageTest)
#include "test_lucky_new_page.moc"
