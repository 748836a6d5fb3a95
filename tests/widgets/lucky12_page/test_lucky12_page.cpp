#include "common/card_page_stage.h"
#include "common/page_paints.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "games/common/info/info_table.h"
#include "games/common/widgets/card_game_page.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/widgets/info_widget/lucky12_info_d.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky12_panels.h"
#include "games/lucky_card_12/widgets/lucky12_strips.h"
#include "games/lucky_card_12/widgets/lucky12_timer.h"
#include "games/lucky_card_12/widgets/lucky12_wheels.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "shell/view_model/profile_view_model.h"

#include <QFontMetricsF>

using namespace vg;
using namespace std::chrono_literals;

namespace {

// Draws whose winning card matches no card and whose multipliers have no badge, as the server
// writes them.
const QString kOutOfTableBody = QStringLiteral(
    "{\"success\":true,\"message\":\"ok\",\"win_amount\":0,\"result_16\":["
    "{\"id\":1,\"period_no\":60,\"win_number\":13,\"card_index\":2,\"color_index\":3,\"jackpot\":11,"
    "\"status\":1,\"time\":\"2025-03-14 15:59:00\"},"
    "{\"id\":2,\"period_no\":59,\"win_number\":0,\"card_index\":1,\"color_index\":0,\"jackpot\":0,"
    "\"status\":1,\"time\":\"2025-03-14 15:56:00\"},"
    "{\"id\":3,\"period_no\":58,\"win_number\":13,\"card_index\":0,\"color_index\":1,\"jackpot\":-3,"
    "\"status\":1,\"time\":\"2025-03-14 15:53:00\"},"
    "{\"id\":4,\"period_no\":57,\"win_number\":0,\"card_index\":2,\"color_index\":2,\"jackpot\":1e9,"
    "\"status\":1,\"time\":\"2025-03-14 15:50:00\"},"
    "{\"id\":5,\"period_no\":56,\"win_number\":4294967305,\"card_index\":1,\"color_index\":3,"
    "\"jackpot\":4294967298,\"status\":1,\"time\":\"2025-03-14 15:47:00\"},"
    "{\"id\":6,\"period_no\":55,\"win_number\":5,\"card_index\":0,\"color_index\":3,\"jackpot\":1,"
    "\"status\":1,\"time\":\"2025-03-14 15:44:00\"}]}");

// `font` holds `text` inside `box`: every word on one line, the wrapped lines within its height.
bool holds(const QFont& font, const QString& text, const QSizeF& box) {
    const QFontMetricsF fm(font);
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > box.width())
            return false;
    return fm.boundingRect(QRectF(QPointF(), QSizeF(box.width(), 1e6)), Qt::AlignHCenter | Qt::TextWordWrap,
                           text)
               .height() <= box.height();
}

} // namespace

// The page against the stand-in server with the Lucky 12 round clock stopped: each tick is the
// test's own.
class Lucky12PageTest : public QObject, public test::CardPageStage<LuckyCard12, Lucky12Controller> {
    Q_OBJECT

public:
    Lucky12PageTest() : CardPageStage("/api/lucky12/result", "lucky12") {}

private:
    bool spinMusicPlayed() const { return audio.played.contains(QString(CardGameWheel::spinMusic)); }
    Lucky12ResultViewModel& results() { return appInstance<Lucky12ResultViewModel>(); }

    // A tick of the round, as the server emits it, handled by the page's controller.
    bool tick(int seconds, int status) {
        if (!until([&] { return c() && c()->socket() && c()->socket()->connected(); }))
            return false;
        server.control("POST", "/control/lucky12/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        return until([&] { return c()->timerBetTime() == seconds && c()->timerStatus() == status; });
    }

    // The board with the first load's rows, 4 s after its answer, the balance read and the
    // pictures of those rows in.
    bool settled() {
        advance(4000);
        return until([&] {
            return !results().results().isEmpty() && !c()->sliderTime() &&
                   appInstance<ProfileViewModel>().balance().toDouble() > 0 &&
                   PictureStore::instance().busyWorkers() == 0;
        });
    }

private slots:
    void initTestCase() {
        startStage();
        server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", true}});
    }
    void init() { beginCase(); }
    void cleanup() { endCase(); }

    // The start steps after the first frame; the loading view replaces the whole board, so the
    // round's draw tick and the first load's stops reach no wheel; the wheels made when the board
    // returns rest on the drawn indexes in silence.
    void startStepsAndTheLoadingView() {
        openPage(1920, 1080, resultBody(3), 4000); // held past the draw tick below, even on a loaded machine
        QVERIFY(!c());                             // nothing before the first frame
        advance(0);
        QVERIFY(c() != nullptr);
        QVERIFY(c() != &appInstance<Lucky12Controller>()); // the visit's own
        QCOMPARE(c()->resultViewModel(), &results());
        QVERIFY(page->hasFocus());
        // The load is under way: the loading view alone, its ring turning; no board, no wheel.
        QVERIFY(page->showsLoadingScreen());
        QVERIFY(page->loadingView()->isVisible());
        QVERIFY(page->loadingView()->spinning());
        QCOMPARE(page->loadingView()->text(), QString("Your Game has been Initialized..."));
        QVERIFY(!page->board() && !page->topBar() && !page->firstWheel() && !page->secondWheel());
        QVERIFY(!page->findChild<CardGameWheel*>());
        // Do-nothing hooks: the start calls of the start steps moved nothing.
        QVERIFY(c()->lucky12StartWheel() && c()->lucky12secondStopWheel());
        QVERIFY(c()->socket());
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/lucky12/result").size() == 1; }));
        screenshot("page_loading_1920x1080");

        // The draw starts behind the loading view: nothing turns, nothing plays.
        QVERIFY(tick(10, 2));
        advance(1000);
        QVERIFY(c()->sliderTime());
        QVERIFY(!page->findChild<CardGameWheel*>());
        QVERIFY(!spinMusicPlayed());

        // The answer stops no wheel; the board comes back with new wheels on the drawn indexes.
        QVERIFY(test::spinUntil([&] { return !page->showsLoadingScreen(); }));
        QVERIFY(waitForBoard());
        QVERIFY(!page->loadingView()->isVisible());
        QVERIFY(!page->loadingView()->spinning());
        QCOMPARE(c()->cardIndex(), 2);
        QCOMPARE(c()->colorIndex(), 3);
        QVERIFY(page->firstWheel()->ownsHooksOf(c()));
        QVERIFY(page->secondWheel()->ownsHooksOf(c()));
        advance(1000);
        for (CardGameWheel* wheel : {static_cast<CardGameWheel*>(page->firstWheel()),
                                     static_cast<CardGameWheel*>(page->secondWheel())}) {
            QVERIFY(!wheel->machine().isSpinning());
            QCOMPARE(wheel->machine().targetIndex(), wheel == page->firstWheel() ? 2 : 3);
        }
        QVERIFY(!spinMusicPlayed());
        QCOMPARE(requestsTo("/api/lucky12/result").size(), 1);

        // From now on a draw turns them, with the music.
        QVERIFY(settled());
        QVERIFY(tick(10, 2));
        QVERIFY(page->firstWheel()->machine().isSpinning());
        QVERIFY(page->secondWheel()->machine().isSpinning());
        QVERIFY(until([&] { return spinMusicPlayed(); }));
    }

    // A first load that fails keeps the loading view, with no wheel behind it.
    void failedFirstLoadKeepsTheLoadingView() {
        openPage(1920, 1080, resultBody(3));
        server.clearFaults();
        server.fault({{"path", "/api/lucky12/result"}, {"status", 500}});
        advance(0);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/lucky12/result").size() == 1; }));
        QTest::qWait(200);
        advance(5000);
        QVERIFY(page->showsLoadingScreen());
        QVERIFY(!page->board());
        QVERIFY(tick(10, 2));
        advance(2000);
        QVERIFY(!page->findChild<CardGameWheel*>());
        QVERIFY(!spinMusicPlayed());
        // Keys work as on the board.
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->isSubmitting());
    }

    // Opening decodes no picture on the UI thread: the board stays hidden, over the background
    // alone, until what it paints has been decoded off it; then it shows and paints from the
    // store, also at a second size after a resize.
    void opensWithoutDecodingOnTheUiThread() {
        PictureStore& store = PictureStore::instance();
        const int decodes = store.decodeCount();
        const int prepared = store.preparedCount();
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(test::spinUntil([&] { return store.busyWorkers() == 0; }));
        QCoreApplication::processEvents();
        page->grab();
        QCOMPARE(store.decodeCount(), decodes);
        QVERIFY(store.preparedCount() > prepared + 10);
        // A board shown while its pictures are away would paint them itself: not at a new size.
        nav->resize(1000, 700);
        QCoreApplication::processEvents();
        QVERIFY(!page->board()->isVisible());
        QVERIFY(waitForBoard());
        QVERIFY(test::spinUntil([&] { return store.busyWorkers() == 0; }));
        QCoreApplication::processEvents();
        page->grab();
        QCOMPARE(store.decodeCount(), decodes);
    }

    void enterWithNoBets() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        enterWithNoBetsHoldsTheGuard("/api/lucky12/bet");
    }

    // Enter holds until its send has gone off and then 1 s, not until the answer: with the
    // answer still out the key is free again, and sends nothing while the first is handled.
    void enterHoldsOneSecondAfterTheSend() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        server.fault({{"path", "/api/lucky12/bet"}, {"hang", true}});
        c()->luckyAddBet(c()->cards().at(2).id, c()->chipValue(), 2, PageContext(page));
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->isSubmitting());
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/lucky12/bet").size() == 1; }));
        QVERIFY(c()->betViewModel()->loading());
        advance(999);
        QVERIFY(page->isSubmitting());
        advance(1);
        QVERIFY(!page->isSubmitting());
        QVERIFY(c()->betViewModel()->loading()); // the answer is still out
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->isSubmitting());
        advance(1000);
        QVERIFY(!page->isSubmitting());
        QTest::qWait(300);
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 1);
    }

    // Two taps on Bet within 1 s send one submission.
    void betTwiceWithinASecondSendsOnce() {
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(tick(60, 1)); // the server takes bets in its betting phase
        c()->luckyAddBet(c()->cards().at(0).id, c()->chipValue(), 0, PageContext(page));
        QVERIFY(!page->betButton()->shaded());
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QVERIFY(until([&] { return c()->cardBets().isEmpty() && !c()->betViewModel()->loading(); }));
        QTest::qWait(100);
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 1);
        QVERIFY(page->betButton()->shaded());
    }

    // The board's messages and the stamp are written at the largest size that fits their
    // pictures, whole, at every width; a refused bet's message shows for 2 s.
    void messagesFitTheirBoxes_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1920x1080") << 1920 << 1080;
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("800x600") << 800 << 600;
    }
    void messagesFitTheirBoxes() {
        QFETCH(int, width);
        QFETCH(int, height);
        openPage(width, height, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        const QRectF box = page->messageTextBox();
        QVERIFY(!box.isEmpty());
        QVERIFY(QRectF(page->messageBox()->rect()).contains(box));
        const int largest = page->messageFont().pixelSize();
        for (const QString& text :
             {QString("PLACE YOUR CHIPS"), QString("NO MORE PLAY"), QString("INSUFFICIENT BALANCE")}) {
            c()->setMessage(text);
            const QFont font = page->messageFont();
            QVERIFY2(holds(font, text, box.size()), qPrintable(text));
            // Nothing larger would fit, up to the box's own size.
            if (font.pixelSize() < largest) {
                QFont bigger = font;
                bigger.setPixelSize(font.pixelSize() + 1);
                QVERIFY2(!holds(bigger, text, box.size()), qPrintable(text));
            }
            QVERIFY(font.pixelSize() >= 7);
        }
        for (Lucky12Btn* button : {page->betButton(), page->doubleButton(), page->clearButton()})
            QVERIFY2(holds(button->titleFont(), button->title(), button->titleBox().size()),
                     qPrintable(button->title()));
        const QFont stamp = page->stampFont();
        QVERIFY(holds(stamp, page->openedAtText(), page->stampTextBox().size()));
        QVERIFY(stamp.pixelSize() >= 7);

        // The refusals write their message; 2 s later the box is empty.
        advance(2000);
        QVERIFY(c()->message().isEmpty());
        c()->luckyAddBet(c()->cards().at(0).id, 1000000, 0, PageContext(page));
        QCOMPARE(c()->message(), QString("INSUFFICIENT BALANCE"));
        QVERIFY(c()->cardBets().isEmpty());
        advance(2000);
        QVERIFY(c()->message().isEmpty());
        QVERIFY(tick(10, 1));
        QCOMPARE(c()->message(), QString("NO MORE PLAY"));
        QTest::mouseClick(page->board(), Qt::LeftButton, {}, page->board()->ribbonRect(3).center().toPoint());
        QVERIFY(c()->cardBets().isEmpty());
        QCOMPARE(c()->message(), QString("NO MORE PLAY"));
    }

    // A winning card that matches no card marks none; a multiplier without a badge shows none,
    // on the hub, in the result strip and on the info dialog's RESULT tab.
    void outOfTableDrawsShowNothing() {
        openPage(1920, 1080, kOutOfTableBody);
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QCOMPARE(results().results().size(), 6);
        c()->setResultShowTime(true);
        for (int i = 0; i < c()->cards().size(); ++i) {
            QVERIFY(!page->board()->isWinningCard(c()->cards().at(i).id));
            QCOMPARE(page->board()->ribbonPicture(i), QString("assets/lucky_12/red_ribbon.png"));
        }
        for (const auto& row : results().results())
            QVERIFY2(!picturesOf(*c(), row).badge, qPrintable(row.periodNo.toVariant().toString()));
        QCOMPARE(page->resultStrip()->cellCount(), 6);
        QCOMPARE(picturesOf(*c(), results().results().first()).rank, QString("assets/lucky_12/white_j.png"));
        screenshot("page_out_of_table_1920x1080");

        QTest::mouseClick(page->infoButton(), Qt::LeftButton);
        auto* dialog = qobject_cast<Lucky12InfoD*>(nav->top()->content());
        QVERIFY(dialog);
        auto* tab = qobject_cast<ResultLucky12*>(dialog->currentTab());
        QVERIFY(tab);
        QVERIFY(until([&] { return requestsTo("/api/lucky12/result").size() == 2; }));
        advance(4000);
        QVERIFY(until([&] { return tab->table()->rowTexts().size() == 6; }));
        const auto rows = tab->table()->rowTexts();
        for (int i = 0; i < 5; ++i)
            QCOMPARE(rows[i], QStringList({QString::number(60 - i), "", ""}));
        QCOMPARE(rows[5], QStringList({"55", "assets/card_icons/HEART_Q.png", ""}));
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
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(tick(60, 1));
        advance(0);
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
    // turn (which never ends) out of view, a board at rest leaves it stopped and a winner's
    // ribbon runs on it.
    void theClockRunsOnlyForAnimations_data() {
        QTest::addColumn<bool>("winnerShown");
        QTest::addColumn<int>("animations");
        QTest::newRow("betting, no winner marked") << false << 0;
        QTest::newRow("the winner's ribbon") << true << 1;
    }
    void theClockRunsOnlyForAnimations() {
        QFETCH(bool, winnerShown);
        QFETCH(int, animations);
        openPage(1920, 1080, resultBody(3));
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(tick(60, 1));
        FrameClock* clock = FrameClock::of(page);
        QCOMPARE(clock->parent(), page.data()); // the page's own
        page->chipRow()->hide();
        c()->setResultShowTime(winnerShown);
        advance(500);
        QCOMPARE(page->board()->isRibbonAnimating(), winnerShown);
        QCOMPARE(clock->subscriberCount(), animations);
        QCOMPARE(clock->isRunning(), animations > 0);
    }

    // What an operator sees: the loading view, the board with results and bets, betting closed
    // after a refused tap, and the draw, at full HD and at narrow widths.
    void screenshots_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1920x1080") << 1920 << 1080;
        QTest::newRow("1024x768") << 1024 << 768;
        QTest::newRow("800x600") << 800 << 600;
    }
    void screenshots() {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString size = QString("%1x%2").arg(width).arg(height);
        openPage(width, height, resultBody(10, 0, 9), 800);
        advance(0);
        QVERIFY(page->showsLoadingScreen());
        screenshot("page_loading_" + size);
        QVERIFY(waitForBoard());
        QVERIFY(settled());
        QVERIFY(tick(60, 1));
        screenshot("page_results_" + size);

        const PageContext place(page);
        c()->setResultShowTime(true);
        c()->chipSelectIndex(3, 50);
        c()->luckyAddBet(c()->cards().at(4).id, 50, 4, place);
        c()->luckyAddBet(c()->cards().at(5).id, 500, 5, place);
        c()->addColumnBet(place, 1);
        c()->addRowBet(place, 2);
        QCOMPARE(page->board()->ribbonPicture(4), QString("assets/lucky_12/blue_ribbon.png"));
        QCOMPARE(page->board()->ribbonPicture(0), QString("assets/lucky_12/green_gif.gif")); // card 9 won
        c()->luckyAddBet(c()->cards().at(0).id, 100000000, 0, place);
        QCOMPARE(c()->message(), QString("INSUFFICIENT BALANCE"));
        screenshot("page_bets_" + size);

        // Betting closes: no "Play" on the cells, and a tap is refused with its message.
        advance(2000);
        QVERIFY(tick(10, 1));
        QVERIFY(c()->bettingTime());
        QTest::mouseClick(page->board(), Qt::LeftButton, {}, page->board()->ribbonRect(7).center().toPoint());
        QCOMPARE(c()->message(), QString("NO MORE PLAY"));
        screenshot("page_betting_closed_" + size);

        // The draw: the wheels turn and the multiplier strip slides on the hub.
        QVERIFY(tick(10, 2));
        QVERIFY(page->slider()->isVisible());
        QVERIFY(page->firstWheel()->machine().isSpinning());
        advance(450);
        screenshot("page_draw_" + size);
    }
};

QTEST_MAIN(Lucky12PageTest)
#include "test_lucky12_page.moc"
