/*
 * Checks the betting board through a real controller on a virtual clock, with no server needed.
 * Each test starts on a new stage, sets a balance, drives the controller by taps, actions and
 * ticks, then compares the bet list, the money and the toast text. Bets are written as short text
 * in both directions, so a table row can give its start, its steps and its expected end on a line
 * or two. Phase messages are put off to the end of the frame, so the tests advance the clock
 * before they read them.
 */
#include "spin_stage.h"

#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::SpinStage;
using vg::test::ToastLog;
using Button = SpinController::Button;

namespace {

// "7:15 3:5": the bets in list order.
QString betsText(const QList<JsonMap>& bets) {
    // The order of the list is kept, so a comparison also checks where a merged or added bet ends
    // up.
    QStringList out;
    for (const JsonMap& b : bets)
        out.append(QStringLiteral("%1:%2")
                       .arg(b.value("game_id").json().toInteger())
                       .arg(b.value("amount").json().toInteger()));
    return out.join(' ');
}

// The reverse of betsText: "3:20 8:5" gives two maps, game 3 with 20 and game 8 with 5. Empty text
// gives an empty list, because empty parts are skipped. Each pair must hold a colon, since the
// second part is read without a check.
QList<JsonMap> betsFrom(const QString& text) {
    QList<JsonMap> out;
    for (const QString& pair : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(':');
        out.append(JsonMap{{"game_id", parts[0].toInt()}, {"amount", parts[1].toInt()}});
    }
    return out;
}

} // namespace

// Spin to Win's board: the bet book's actions against the balance, the buttons' red/grey rule,
// the betting-open test and its once-per-phase messages, and the game's two toasts.
class SpinBookTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SpinStage> s;

    // Valid only between init and cleanup, while a stage exists.
    SpinController& c() { return *s->controller; }
    // Moves virtual time on by 1 ms, enough for work put off to the end of the frame to run while
    // the toasts' timers of seconds hardly move.
    void frame() { test::advance(s->manual, 1ms, 1ms); }

    // One step of a case: "add N CHIP", "tap N", "chip INDEX VALUE", "odds", "evens", "double",
    // "repeat", "clear", "tick STATUS SECONDS", "frame" (the end of the current frame).
    void run(const QString& step) {
        // Words are split at single spaces and the arguments are read unchecked, so a step must
        // carry all of its numbers. An unknown word fails the test, but QFAIL returns only from
        // here; the caller's loop still goes on to the next step.
        const QStringList w = step.split(' ');
        const QString& op = w[0];
        if (op == "add")
            c().spinAddBet(w[1].toInt(), w[2].toInt(), s->context());
        else if (op == "tap")
            c().tapCell(w[1].toInt(), s->context());
        else if (op == "chip")
            c().selectIndex(w[1].toInt(), w[2].toInt());
        else if (op == "odds")
            c().oddBets(s->context());
        else if (op == "evens")
            c().evenBets(s->context());
        else if (op == "double")
            c().doubleAllBets(s->context());
        else if (op == "repeat")
            c().spinRepeatBet(s->context());
        else if (op == "clear")
            c().clearAllBet(s->context());
        else if (op == "tick")
            s->tick(w[1].toInt(), w[2].toInt());
        else if (op == "frame")
            frame();
        else
            QFAIL(qPrintable("unknown step " + step));
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no bets,
    // balance or latches carry over from one row to the next.
    void init() { s = std::make_unique<SpinStage>(); }
    void cleanup() { s.reset(); }

    void tables() {
        // A controller of its own, apart from the stage's, so these are the values it has before
        // any setter or tick.
        SpinController fresh;
        QCOMPARE(fresh.numbers(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
        QCOMPARE(fresh.getColorForNumber(1), QColor::fromRgba(0xFFB4A104));
        QCOMPARE(fresh.getColorForNumber(0), QColor::fromRgba(0xFF0467C2));
        QCOMPARE(fresh.getColorForNumber(2), QColor::fromRgba(0xFF32B939));
        QCOMPARE(fresh.getColorForNumber(10), QColor(Qt::transparent));
        QCOMPARE(fresh.getJackpotForIndex(3).value_or(""), QString("assets/jackpot/3x.png"));
        QCOMPARE(fresh.getJackpotForIndex(10).value_or(""), QString("assets/jackpot/10x.png"));
        // A multiplier just outside the range gives no image at all: 1 and 11 are refused, while
        // 10 above still has one.
        for (int m : {-1, 0, 1, 11})
            QVERIFY(!fresh.getJackpotForIndex(m));
        // The wheel has its own order, unlike the board's 1 to 9 then 0: index 1 holds 8 and index
        // 9 holds 5. Past either end the result is empty.
        QCOMPARE(SpinController::numberAtIndex(0).value_or(-1), 0);
        QCOMPARE(SpinController::numberAtIndex(1).value_or(-1), 8);
        QCOMPARE(SpinController::numberAtIndex(9).value_or(-1), 5);
        QVERIFY(!SpinController::numberAtIndex(10) && !SpinController::numberAtIndex(-1));
        QCOMPARE(fresh.selectedChipAmount(), 5);
        QVERIFY(fresh.bettingOpen()); // before the first tick
    }

    void bookActions_data() {
        QTest::addColumn<int>("balance");
        QTest::addColumn<QString>("lastBets");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("bets");
        QTest::addColumn<int>("totalPlay");
        QTest::addColumn<int>("balanceAfter");
        QTest::addColumn<QString>("toast");

        // The limit is inclusive: a chip of 5 on a balance of 5 is taken and leaves 0.
        QTest::newRow("chip equal to the balance")
            << 5 << "" << QStringList{"add 4 5"} << "4:5" << 5 << 0 << "";
        QTest::newRow("chip above the balance")
            << 4 << "" << QStringList{"add 4 5"} << "" << 0 << 4 << "INSUFFICIENT BALANCE";
        QTest::newRow("two chips merge")
            << 100 << "" << QStringList{"add 7 5", "add 7 10"} << "7:15" << 15 << 85 << "";
        QTest::newRow("a tap places the chosen chip")
            << 100 << "" << QStringList{"chip 2 50", "tap 3"} << "3:50" << 50 << 50 << "";
        // Five cells at 10 need 50, more than the 40 held. The whole action is refused; it does
        // not fill the four cells the balance could pay for.
        QTest::newRow("evens above the balance")
            << 40 << "" << QStringList{"chip 1 10", "evens"} << "" << 0 << 40 << "INSUFFICIENT BALANCE";
        QTest::newRow("evens equal to the balance")
            << 50 << "" << QStringList{"chip 1 10", "evens"} << "2:10 4:10 6:10 8:10 0:10" << 50 << 0 << "";
        // No chip is chosen here, so the starting chip of 5 applies: ten cells at 5 make 50.
        QTest::newRow("odds then evens, board order")
            << 100 << "" << QStringList{"odds", "evens"} << "1:5 3:5 5:5 7:5 9:5 2:5 4:5 6:5 8:5 0:5" << 50
            << 50 << "";
        // The bet on 3 grows from 10 to 15 and keeps its place at the front; the other four odd
        // cells are added after it. The total is 15 + 4 * 5 = 35.
        QTest::newRow("odds merges into a bet")
            << 100 << "" << QStringList{"add 3 10", "odds"} << "3:15 1:5 5:5 7:5 9:5" << 35 << 65 << "";
        // Doubling costs the present total again: 15 is already staked, 15 is left, and that pays
        // for it exactly.
        QTest::newRow("double to a balance of 0")
            << 30 << "" << QStringList{"add 7 5", "add 7 10", "double"} << "7:30" << 30 << 0 << "";
        // 10 is left after the bet of 15, too little for another 15, so the bet stays as it was.
        QTest::newRow("double above the balance")
            << 25 << "" << QStringList{"add 7 15", "double"} << "7:15" << 15 << 10 << "INSUFFICIENT BALANCE";
        QTest::newRow("repeat places the last accepted list")
            << 100 << "3:20 8:5" << QStringList{"repeat"} << "3:20 8:5" << 25 << 75 << "";
        QTest::newRow("repeat above the balance")
            << 20 << "3:20 8:5" << QStringList{"repeat"} << "" << 0 << 20 << "INSUFFICIENT BALANCE";
        QTest::newRow("clear gives everything back")
            << 100 << "" << QStringList{"add 1 50", "add 2 10", "add 1 5", "clear"} << "" << 0 << 100 << "";
        // The first two chips land, one before any tick and one at 30 s, giving 10 on cell 1. From
        // the tick at 5 s each action is ignored, even clear, so the 10 stays staked. No frame
        // runs between the ticks; the toast read at the end is the closing one.
        QTest::newRow("nothing while closed")
            << 100 << "3:20" << QStringList{"add 1 5", "tick 1 30", "add 1 5", "tick 1 5", "add 2 5",
                                            "odds",    "evens",     "double",  "repeat",   "clear"}
            << "1:10" << 10 << 90 << "NO MORE PLAY";
        // The frame between tick and tap lets a put-off phase message appear first. Otherwise it
        // could come up after the tap's own message and replace it.
        QTest::newRow("a cell tapped while closed") << 100 << "" << QStringList{"tick 2 10", "frame", "tap 4"}
                                                    << "" << 0 << 100 << "WAIT FOR NEXT ROUND";
    }
    void bookActions() {
        QFETCH(int, balance);
        QFETCH(QString, lastBets);
        QFETCH(QStringList, steps);
        s->profile().setBalance(Points::integer(balance));
        if (!lastBets.isEmpty())
            c().takeAcceptedBets(betsFrom(lastBets));
        for (const QString& step : steps)
            run(step);
        // Lets messages put off by the last steps appear before the toast is read.
        frame();
        QTEST(betsText(c().bets()), "bets");
        QTEST(c().totalPlay(), "totalPlay");
        QTEST(int(s->balance()), "balanceAfter");
        QTEST(SpinStage::messageToast(), "toast");
    }

    void repeatOncePerAcceptedList() {
        s->profile().setBalance(Points::integer(100));
        c().takeAcceptedBets(betsFrom("5:10"));
        QVERIFY(c().buttonActive(Button::Repeat));
        c().tapButton(Button::Repeat, s->context());
        QCOMPARE(betsText(c().bets()), QString("5:10"));
        // Repeating uses the list up, which is why the button stays grey after the board is
        // cleared.
        QVERIFY(c().lastBets().isEmpty());
        // Grey until the next accepted list, also with the board cleared.
        QVERIFY(!c().buttonActive(Button::Repeat));
        c().tapButton(Button::Clear, s->context());
        QVERIFY(!c().buttonActive(Button::Repeat));
        c().tapButton(Button::Repeat, s->context());
        QVERIFY(c().bets().isEmpty());
        // With bets on the board REPEAT is grey and its tap does nothing.
        c().takeAcceptedBets(betsFrom("5:10"));
        c().spinAddBet(1, 5, s->context());
        QVERIFY(!c().buttonActive(Button::Repeat));
        c().tapButton(Button::Repeat, s->context());
        QCOMPARE(betsText(c().bets()), QString("1:5"));
        // A tap on the grey button must not use up the stored list either.
        QCOMPARE(c().lastBets().size(), 1);
    }

    void buttons_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("withBets");
        QTest::addColumn<bool>("withLastBets");
        // ODDS, EVENS, DOUBLE, REPEAT, CLEAR and a cell, red (1) or grey (0).
        QTest::addColumn<QString>("red");

        QTest::newRow("before the first tick") << 0 << 0 << false << false << "110001";
        // 6 s is the last open second; the row with 5 s left shows the board closed.
        QTest::newRow("open, empty board") << 1 << 6 << false << false << "110001";
        QTest::newRow("open, last bets") << 1 << 30 << false << true << "110101";
        // Bets on the board turn DOUBLE and CLEAR red, and turn REPEAT grey although a list is
        // stored.
        QTest::newRow("open, bets and last bets") << 1 << 30 << true << true << "111011";
        QTest::newRow("5 s left") << 1 << 5 << true << true << "000000";
        QTest::newRow("draw phase") << 2 << 15 << false << true << "000000";
    }
    void buttons() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(bool, withBets);
        QFETCH(bool, withLastBets);
        QFETCH(QString, red);
        s->profile().setBalance(Points::integer(1000));
        // The bet has to be placed before the phase is set, because a closed board would refuse it
        // and the closed rows would then test an empty board.
        if (withBets)
            c().spinAddBet(2, 5, s->context());
        if (withLastBets)
            c().takeAcceptedBets(betsFrom("9:5"));
        // Seconds come first here and status second, the reverse of the stage's tick.
        c().setData(seconds, status);
        QString got;
        for (Button b : {Button::Odds, Button::Evens, Button::Double, Button::Repeat, Button::Clear})
            got += c().buttonActive(b) ? '1' : '0';
        got += c().bettingOpen() ? '1' : '0';
        QCOMPARE(got, red);
    }

    // Each phase posts its message once, however often the test runs in it; status 0 posts none.
    void phaseMessagesOncePerPhase() {
        ToastLog log;
        const auto step = [&](int status, int seconds) {
            s->tick(status, seconds);
            // Rebuilds and actions run the same test; the latches keep it to one message.
            c().isPlayAllowed(s->context());
            c().isPlayAllowed(s->context());
            frame();
            log.poll();
        };
        c().isPlayAllowed(s->context());
        frame();
        log.poll();
        QVERIFY(log.shown.isEmpty());
        // One whole round: the opening message comes at 40 and the closing one at 5. The draw
        // phase that follows is still closed, so it adds no second "NO MORE PLAY".
        for (int t = 40; t >= 1; --t)
            step(1, t);
        for (int t = 15; t >= 1; --t)
            step(2, t);
        // Opening again must post again, so the latch of the earlier open phase has to be released
        // by now.
        step(1, 40);
        step(1, 39);
        QCOMPARE(log.shown, QStringList({"PLACE YOUR BETS", "NO MORE PLAY", "PLACE YOUR BETS"}));
        QVERIFY(c().placeBetsShown() && !c().noMorePlayShown());
    }

    // The message shows at the end of the frame, and not over a page taken down by then.
    void phaseMessageAfterTheFrame() {
        s->tick(1, 20);
        QVERIFY(SpinStage::messageToast().isEmpty());
        frame();
        QCOMPARE(SpinStage::messageToast(), QString("PLACE YOUR BETS"));
        // Outlasts the first toast, so the empty text checked at the end can only concern the
        // second message.
        test::advance(s->manual, 2s);
        s->tick(1, 5);
        // The tick has already asked for its message; taking the page down before the frame ends
        // must keep it from showing.
        s->takePageDown();
        frame();
        QVERIFY(SpinStage::messageToast().isEmpty());
    }

    void cellTapWhileClosedEveryTime() {
        ToastLog log;
        s->tick(1, 4);
        frame();
        log.poll();
        for (int i = 0; i < 3; ++i) {
            // Unlike a phase message, this one shows at once, with no frame needed, and has no
            // latch. The log adds a text only for a new entry, so three lines mean three separate
            // toasts.
            c().tapCell(6, s->context());
            log.poll();
        }
        QCOMPARE(log.shown, QStringList({"NO MORE PLAY", "WAIT FOR NEXT ROUND", "WAIT FOR NEXT ROUND",
                                         "WAIT FOR NEXT ROUND"}));
        QVERIFY(c().bets().isEmpty());
    }

    // A newer toast replaces the older one; the older one's timer then takes the newer one off
    // early, and the newer one's timer finds nothing. The two kinds do not touch each other.
    void toastReplacementQuirk_data() {
        QTest::addColumn<bool>("win");
        QTest::addColumn<int>("lifeMs");
        QTest::newRow("message toast") << false << 2000;
        QTest::newRow("win toast") << true << 3000;
    }
    void toastReplacementQuirk() {
        QFETCH(bool, win);
        QFETCH(int, lifeMs);
        const auto show = [&](const QString& text) {
            if (win)
                SpinUtils::showSpiWinToast(text, s->page);
            else
                SpinUtils::showSpiToast(text, s->page);
        };
        const auto shown = [&] { return win ? SpinStage::winToast() : SpinStage::messageToast(); };
        const auto other = [&] { return win ? SpinStage::messageToast() : SpinStage::winToast(); };
        // Puts up a toast of the other kind at time 0 to show that replacing and expiring leave it
        // alone.
        if (win)
            SpinUtils::showSpiToast("other", s->page);
        else
            SpinUtils::showSpiWinToast("other", s->page);

        show("first");
        test::advance(s->manual, 1000ms);
        show("second");
        QCOMPARE(shown(), QString("second"));
        // For the message toast this reaches 1000 + 999 = 1999 ms, just before the first toast's
        // timer at 2000. The 2 ms step below passes it, and the second toast goes after about 1 s
        // instead of its full 2 s.
        test::advance(s->manual, std::chrono::milliseconds(lifeMs - 1000 - 1));
        QCOMPARE(shown(), QString("second"));
        test::advance(s->manual, 2ms);
        QVERIFY(shown().isEmpty());
        QVERIFY(!(win ? SpinUtils::isWinToastShown : SpinUtils::isToastShown));
        if (!win)
            QCOMPARE(other(), QString("other")); // the 3 s win toast outlives the message toasts
        // Runs past the second toast's own timer, due at 3000 ms for a message and 4000 ms for a
        // win, which must cope with an entry already gone.
        test::advance(s->manual, 2s);
        QVERIFY(shown().isEmpty());
        QVERIFY(SpinStage::shellToast().isEmpty());
    }
};

QTEST_MAIN(SpinBookTest)
#include "test_spin_book.moc"
