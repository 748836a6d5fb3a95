/*
 * Plays a round and a half of Timer 36 through mouse clicks on the application window, and checks
 * each stage both in the page's controller and in the server's own state. The server is started
 * first, switched to manual ticks and put into the environment before the page opens, so the timer
 * moves only when the test sends a tick. The one test is a single long sequence: the round number
 * and the opening balance are read early, and later checks of ticket, draw and wallet are sums
 * built on them. Local balance and server wallet are read separately because they differ while
 * chips are placed but not sent.
 */
#include "common/app_stage.h"
#include "games/timer_36/board/timer36_board_layout.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "games/timer_36/widgets/neighbour_bets_dialog.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "games/timer_36/widgets/timer36_exit_pop_up.h"
#include "games/timer_36/widgets/timer36_image_button.h"
#include "games/timer_36/widgets/timer36_view.h"
#include "games/timer_36/widgets/timer_thirteen_history.h"
#include "games/timer_36/widgets/wheel_spin.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/utils.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vg;

// A Timer 36 visit after the login against the stand-in server's spin and timer API and
// real-time server C, with ticks sent by hand: chips on a number, a split and a neighbour bet
// sent at (1, 8) for the open round, the draw, the win and the balance as the server has them,
// and leaving through the dialog's "Yes".
class E2ETimer36Test : public QObject, test::AppRunStage {
    Q_OBJECT

public:
    E2ETimer36Test() : AppRunStage(QStringLiteral("timer36")) {}

private:
    // Returns once the controller holds both values, so the step after a tick cannot run against
    // the previous phase of the round.
    void tick(Timer36Controller* c, int seconds, int status) {
        server.control("POST", "/control/timer36/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == seconds && c->timerStatus() == status; }));
    }

    double balance() const { return appInstance<ProfileViewModel>().balance().toDouble(); }
    double serverWallet() { return server.wallet("demo").toDouble(); }
    // A missing "clients" entry gives -1, which cannot be mistaken for the 0 awaited after leaving
    // or the 1 expected while playing.
    int realtimeClients() {
        return server.state()
            .value("realtime")
            .toObject()
            .value("spin")
            .toObject()
            .value("clients")
            .toInt(-1);
    }

    // A tap where the window shows `point`, routed to whatever lies there.
    void tapAt(QPoint point) {
        // The click goes to the window and not to a chosen widget, so Qt delivers it to whatever
        // is on top there, a banner or dialog included. Events it queued are then handled before
        // the caller checks anything.
        QTest::mouseClick(app->windowHandle(), Qt::LeftButton, {}, point);
        QCoreApplication::processEvents();
    }
    // `app` has to be an ancestor of `w`, as mapTo() requires; the result is then a position in
    // the window.
    void tapOn(QWidget* w, QPointF local) { tapAt(w->mapTo(app, local.toPoint())); }
    void tapTarget(Timer36View* page, int id) {
        Timer36Board* board = page->board();
        // The tap area is kept in the layout's own coordinates, so its centre goes through
        // mapToScreen() before it means a point on the board widget. The id must be one the layout
        // has, since the result is dereferenced directly.
        tapOn(board, board->layout().mapToScreen(board->layout().target(id)->tap.center()));
    }
    void tapChip(Timer36View* page, int index) {
        Timer36Board* board = page->board();
        // `index` is the chip's place in the row and not its value: 3 picks the 50 and 2 picks the
        // 10.
        tapOn(board, board->layout().mapToScreen(board->layout().chip(index)->tap.center()));
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        server.control("POST", "/control/timer36/manual", QJsonObject{{"manual", true}});
        prepare("T36");
        // Both addresses are asked of the started server, and they are set before the test opens
        // the page that uses them.
        env().spinApiUrl = server.spinUrl();
        env().realtimeSpinUrl = server.realtimeSpinUrl();
    }

    void cleanupTestCase() { closeApp(); }

    void aRoundPlayedAndLeft() {
        QVERIFY(openLobby());
        QVERIFY(nav()->pushNamed("/game36View"));
        QVERIFY(test::spinUntil([&] { return topContent<Timer36View>() != nullptr; }));
        auto* page = topContent<Timer36View>();
        QVERIFY(test::spinUntil([&] { return page->controller() != nullptr; }));
        Timer36Controller* c = page->controller();
        QCOMPARE(c, &appInstance<Timer36Controller>()); // the registry's, for the run
        QVERIFY(test::spinUntil([&] {
            // The cast gives null while there is no socket yet, so the wait simply goes on until
            // one exists and is connected.
            auto* socket = qobject_cast<SocketIoClient*>(c->socket());
            return socket && socket->connected();
        }));
        QCOMPARE(realtimeClients(), 1);
        auto& results = appInstance<Timer36LastResultViewModel>();
        // The round number is read right after this, so the wait includes it being above 0.
        QVERIFY(test::spinUntil(
            [&] { return !results.results().isEmpty() && c->gameNo() > 0 && balance() > 0; }));
        const int round = c->gameNo();

        // A round opens: 50 on 17, 10 on the split of 35 and 32, 10 on the first neighbour area.
        tick(c, 60, 1);
        tick(c, 45, 1);
        // The place-your-bets banner takes the taps across the middle while it shows.
        QVERIFY(test::spinUntil([] { return !Utils::imageEntry || Utils::imageEntry->isHidden(); }, 5000));
        // Baseline for every later sum; it must equal the wallet before the first chip goes down.
        const double start = balance();
        QCOMPARE(start, serverWallet());
        tapChip(page, 3); // 50
        QCOMPARE(c->selectedChip(), 50);
        tapTarget(page, 17);
        // This chip stays selected to the end of the test: the split, the neighbour area and the
        // next round's bet are all placed with 10.
        tapChip(page, 2); // 10
        tapTarget(page, 136);
        tapOn(page->button("neighbour"), page->button("neighbour")->rect().center());
        QVERIFY(test::spinUntil([&] { return topContent<TimerNeighbourDialog>() != nullptr; }));
        auto* neighbours = topContent<TimerNeighbourDialog>();
        tapOn(neighbours, neighbours->areaRect(0).center());
        QCOMPARE(c->bets().size(), 3);
        tapOn(neighbours, neighbours->cancelRect().center());
        // The next clicks and screenshot need the page on top again, not the dialog.
        QVERIFY(test::spinUntil([&] { return topContent<Timer36View>() == page; }));
        // Listed in the order the bets were placed, since comparing JSON arrays depends on order.
        // The stakes add up to 50 + 10 + 10 = 70.
        const QJsonArray expected{QJsonObject{{"game_id", 17}, {"amount", 50}},
                                  QJsonObject{{"game_id", 136}, {"amount", 10}},
                                  QJsonObject{{"game_id", 206}, {"amount", 10}}};
        QCOMPARE(c->totalBet(), 70);
        // The stake leaves the local balance as soon as the chips are placed, before the tick that
        // sends them.
        QCOMPARE(balance(), start - 70);
        screenshot("page_betting_1920x1080");

        // Sent by themselves at (1, 8), once, for the open round.
        tick(c, 10, 1);
        tick(c, 8, 1);
        QVERIFY(test::spinUntil([&] { return server.tickets("timer36").size() == 1; }, 10000));
        const QJsonObject body = test::bodyOf(requestsTo("/api/timer_36_bet").last());
        // Comparing JSON values is strict about type: the request carries user_id and games_no as
        // strings, while the stored ticket holds games_no as a number.
        QCOMPARE(body.value("user_id"), QJsonValue("1"));
        QCOMPARE(body.value("games_no"), QJsonValue(QString::number(round)));
        QCOMPARE(body.value("bets").toArray(), expected);
        QCOMPARE(server.tickets("timer36").first().toObject().value("games_no").toInt(), round);
        QVERIFY(
            test::spinUntil([&] { return balance() == start - 70 && serverWallet() == start - 70; }, 10000));
        // One more betting tick after the sale, to show that it does not send the same bets again.
        tick(c, 7, 1);
        QCOMPARE(requestsTo("/api/timer_36_bet").size(), 1);

        // The draw: 35 (wheel index 3) wins the split and the neighbour area, not the 17.
        tick(c, 1, 1);
        QVERIFY(test::spinUntil(
            [&] {
                // There may be no small wheel yet, so its presence is checked before its machine
                // is asked.
                return page->resultPanel()->smallWheel() &&
                       page->resultPanel()->smallWheel()->machine().isSpinning();
            },
            5000));
        tick(c, 15, 2);
        screenshot("page_draw_1920x1080");
        // Set before the (2, 8) tick, after which the test waits for the result to show.
        server.control("POST", "/control/timer36/next-result", QJsonObject{{"index", 3}});
        tick(c, 8, 2);
        auto& winA = appInstance<Timer36WinAViewModel>();
        QVERIFY(test::spinUntil([&] { return c->showWinMarker() && !winA.winAmount().isNull(); }, 15000));
        // An index without a number becomes -1 and fails the comparison.
        QCOMPARE(c->numberAt(c->resultIndex()).value_or(-1), 35);
        QCOMPARE(c->gameNo(), round + 1);
        const QJsonArray tickets = server.tickets("timer36");
        // The win is taken from the server's ticket instead of being worked out here, so no payout
        // rate is fixed in the test. It must be above 0, or the comparisons below could hold with
        // nothing won.
        const double won = tickets.first().toObject().value("win_amount").toDouble();
        QVERIFY(won > 0);
        QCOMPARE(winA.winAmount().toDouble(), won);
        QCOMPARE(page->resultPanel()->winText(), "You Won " + QString::number(won));
        QVERIFY(test::spinUntil([&] { return balance() == serverWallet(); }, 10000));
        // With a start of 1000 and a win of 360, for example, the wallet has to be 1000 - 70 + 360
        // = 1290.
        QCOMPARE(serverWallet(), start - 70 + won);
        QCOMPARE(page->resultPanel()->resultNumberText(), QString("35"));
        screenshot("page_result_1920x1080");
        // The old bets have to be gone before the next round opens, because the end of the test
        // expects an empty list after the refund.
        QVERIFY(test::spinUntil([&] { return c->bets().isEmpty(); }, 10000));

        // The next round: chips on the board, then leaving through the dialog's "Yes" gives them
        // back to the local balance, closes the connection and opens the lobby in the page's place.
        tick(c, 60, 1);
        tick(c, 50, 1);
        const double before = balance();
        tapTarget(page, 40); // "1st 12", chip 10
        QCOMPARE(balance(), before - 10);
        tapOn(page->button("leave_table"), page->button("leave_table")->rect().center());
        QVERIFY(test::spinUntil([&] { return topContent<timer36::ExitPopUp>() != nullptr; }));
        auto* leave = topContent<timer36::ExitPopUp>();
        screenshot("page_leave_1920x1080");
        tapOn(leave, leave->yesRect().center());
        // Checked without waiting: the refund has to happen while the click on "Yes" is being
        // handled.
        QCOMPARE(balance(), before);
        QVERIFY(test::spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        // The controller belongs to the registry and not to the page, so it can still be asked
        // after the lobby has replaced the page.
        QVERIFY(c->bets().isEmpty());
        QVERIFY(!c->socket());
        QVERIFY(test::spinUntil([&] { return realtimeClients() == 0; }));
        QVERIFY(test::spinUntil([&] { return balance() == serverWallet(); }, 10000));
        // The last chip was never sent, so the wallet still stands where the finished round left
        // it.
        QCOMPARE(serverWallet(), start - 70 + won);
    }
};

// Widgets and window clicks need the QApplication that this macro creates.
QTEST_MAIN(E2ETimer36Test)
#include "test_e2e_timer36.moc"
