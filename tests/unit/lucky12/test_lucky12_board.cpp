/*
 * Drives the Lucky 12 controller through bets, clock ticks and wheel calls, and compares the
 * board, the balance and the message with worked figures. Most tests build a fresh stage, set a
 * balance, act through the stage's page context and read the controller back; the jackpot and
 * wheel tests need only a bare controller. A tick has immediate effects, seen straight after the
 * call, and effects put off to the end of the frame, which show only once the stage's manual time
 * is moved on. Data-driven tests take their rows from the function of the same name ending in
 * _data.
 */
#include "common/async_test.h"
#include "lucky12_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace vg;
using vg::test::Lucky12Stage;

namespace {

// Gives the stake on the first entry for the card, or 0 when the card has none. Stakes on one card
// merge into one entry, so the first match is the whole stake. The result is narrowed to int,
// which is enough for the small stakes of the tests that call it.
int amountOn(const Lucky12Controller& c, int gameId) {
    for (const JsonMap& b : c.cardBets())
        if (b.value("game_id").json().toInteger() == gameId)
            return int(b.value("amount").json().toInteger());
    return 0;
}

// Pairs are plain int here, so tests with stakes near the point limit compare through stakesOf()
// instead.
QList<QPair<int, int>> betsOf(const Lucky12Controller& c) { return test::pairsOf(c.cardBets()); }

// Card stakes as (game id, points), in list order, at full width.
using Stakes = QList<QPair<int, qint64>>;
// Keeps the amount in 64 bits because the limit cases put stakes above 2^31 on a card, which an
// int pair could not hold.
Stakes stakesOf(const Lucky12Controller& c) {
    Stakes out;
    for (const JsonMap& b : c.cardBets())
        out.append({int(b.value("game_id").json().toInteger()), b.value("amount").json().toInteger()});
    return out;
}

const QString kTicTic = "assets/sound/tic_tic.mp3";

} // namespace

// The Lucky 12 board: bets, their costs and refusals, the draw time, and the round's ticks.
class Lucky12BoardTest : public QObject {
    Q_OBJECT

private slots:
    // The second bet on card 1 joins the first entry, 2 + 5 = 7, and that entry keeps its place
    // ahead of card 9. The bet log does not merge: it holds three entries for three calls, each
    // with the board position passed as the third argument. The balance pays for every call: 100 -
    // (2 + 10 + 5) = 83.
    void cardBetsMergeByCard() {
        Lucky12Stage s;
        s.profile().setBalance(Points::integer(100));
        Lucky12Controller& c = *s.controller;
        c.luckyAddBet(1, 2, 8, s.context());
        c.luckyAddBet(9, 10, 0, s.context());
        c.luckyAddBet(1, 5, 8, s.context());
        QCOMPARE(betsOf(c), (QList<QPair<int, int>>{{1, 7}, {9, 10}}));
        QCOMPARE(c.betLog().size(), 3);
        QCOMPARE(c.betLog()[2], (JsonMap{{"index", 8}, {"game_id", 1}, {"amount", 5}}));
        QCOMPARE(c.totalPlay(), 17);
        QCOMPARE(s.profile().balance().toDouble(), 83.0);
    }

    // Each operation against a balance just enough for it and one point short, and on a board
    // whose round total nears the most points a stake or total may reach: a bet that would pass
    // it is refused as the balance refuses it, whatever the balance.
    void costAgainstBalance_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Stakes>("board"); // placed before the operation, chip 10 chosen
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<bool>("accepted");
        // On a refused row this is what the operation would have taken. The test reads it only for
        // accepted rows, so there it serves the reader.
        QTest::addColumn<qint64>("cost");

        // Taken from the controller's base limit, so the boundary rows below move with it if the
        // limit changes.
        const qint64 max = CardBoardController::maxPoints;
        const Stakes none;
        // The board holds 12 points when DOUBLE UP is pressed.
        const Stakes twelve{{1, 10}, {5, 2}};
        // Rows come in pairs one point apart: a 10-point chip passes on a balance of 10 and fails
        // on 9. A row covers four cards, 4 x 10 = 40, and a column three, 3 x 10 = 30. DOUBLE UP
        // costs what already lies on the board, 10 + 2 = 12.
        QTest::newRow("card, chip equal to the balance") << "card" << none << qint64(10) << true << qint64(10);
        QTest::newRow("card, chip one above") << "card" << none << qint64(9) << false << qint64(10);
        QTest::newRow("row costs four chips") << "row" << none << qint64(40) << true << qint64(40);
        QTest::newRow("row one short") << "row" << none << qint64(39) << false << qint64(40);
        QTest::newRow("column costs three chips") << "column" << none << qint64(30) << true << qint64(30);
        QTest::newRow("column one short") << "column" << none << qint64(29) << false << qint64(30);
        QTest::newRow("double costs the board's sum") << "double" << twelve << qint64(12) << true << qint64(12);
        QTest::newRow("double one short") << "double" << twelve << qint64(11) << false << qint64(12);

        // Card 1 is the card tapped, so its stake merges up to the limit.
        QTest::newRow("card merges up to the limit")
            << "card" << Stakes{{1, max - 10}} << max << true << qint64(10);
        // The total would be max - 9 + 10 = max + 1. The balance of max could easily pay the 10
        // points, so only the limit can be the cause of the refusal.
        QTest::newRow("card one past the limit")
            << "card" << Stakes{{1, max - 9}} << max << false << qint64(10);
        // Card 9 belongs to row 0, so part of the 40 points merges into its stake and the total
        // lands on max exactly. With max - 39 on the board the same press would reach max + 1.
        QTest::newRow("row up to the limit") << "row" << Stakes{{9, max - 40}} << max << true << qint64(40);
        QTest::newRow("row one past the limit") << "row" << Stakes{{9, max - 39}} << max << false << qint64(40);
        // Card 2 belongs to column 1, so this is the same boundary with a cost of 30.
        QTest::newRow("column up to the limit")
            << "column" << Stakes{{2, max - 30}} << max << true << qint64(30);
        QTest::newRow("column one past the limit")
            << "column" << Stakes{{2, max - 29}} << max << false << qint64(30);
        // A stake above 2^31 doubles exactly (an int would have wrapped the total to 0).
        QTest::newRow("double above 2^31")
            << "double" << Stakes{{1, qint64(1) << 31}, {5, 2}} << (qint64(1) << 40) << true
            << (qint64(1) << 31) + 2;
        // The board holds 2^52 - 2 + 1 = 2^52 - 1 points, so doubling brings it to 2^53 - 2, which
        // is accepted. One point more on card 1 makes the doubled total 2^53, which is refused.
        QTest::newRow("double up to the limit")
            << "double" << Stakes{{1, (qint64(1) << 52) - 2}, {5, 1}} << max << true << (qint64(1) << 52) - 1;
        QTest::newRow("double one past the limit, on a balance far above it")
            << "double" << Stakes{{1, (qint64(1) << 52) - 1}, {5, 1}} << (qint64(1) << 62) << false
            << (qint64(1) << 52);
    }

    // Sets up the board, runs one operation and checks either the full effect or none at all. The
    // checks after the two branches hold for both outcomes.
    void costAgainstBalance() {
        QFETCH(QString, operation);
        QFETCH(Stakes, board);
        QFETCH(qint64, balance);
        QFETCH(bool, accepted);
        QFETCH(qint64, cost);

        Lucky12Stage s;
        Lucky12Controller& c = *s.controller;
        // Row and column bets take their amount from the selected chip, whereas the card bet
        // passes its 10 points itself.
        c.chipSelectIndex(2, 10);
        qint64 onBoard = 0;
        // Each setup bet gets a balance of exactly its own amount, so it can be paid whatever its
        // size. The position argument is looked up from the controller's card table, where card 1
        // has position 8 and card 9 position 0, as the literal calls elsewhere in these tests have
        // it.
        for (const auto& [id, amount] : board) {
            s.profile().setBalance(Points::integer(amount));
            c.luckyAddBet(id, amount, int(c.tables().cardIds.indexOf(id)), s.context());
            onBoard += amount;
        }
        // Makes sure every setup bet was taken. Without this check a refused setup bet would leave
        // a smaller board and the boundary under test would be a different one.
        QCOMPARE(c.totalPlay(), onBoard);
        s.profile().setBalance(Points::integer(balance));
        // Copied before the operation so that a refusal can be shown to leave the stakes and their
        // order untouched, not just the total.
        const Stakes before = stakesOf(c);

        if (operation == "card")
            c.luckyAddBet(1, 10, 8, s.context());
        else if (operation == "row")
            c.addRowBet(s.context(), 0);
        else if (operation == "column")
            c.addColumnBet(s.context(), 1);
        else
            c.doubleAllBets(s.context());

        if (accepted) {
            QCOMPARE(s.profile().balance().toDouble(), double(balance - cost));
            QCOMPARE(c.totalPlay(), onBoard + cost);
            QVERIFY(c.message().isEmpty());
        } else {
            // Passing the point limit gives the same message as being short of points, so one
            // expectation serves both kinds of refused row.
            QCOMPARE(c.message(), QString("INSUFFICIENT BALANCE"));
            QCOMPARE(s.profile().balance().toDouble(), double(balance));
            QCOMPARE(c.totalPlay(), onBoard);
            QCOMPARE(stakesOf(c), before);
        }
        // The round's total is always the sum of the card stakes the body carries.
        qint64 sum = 0;
        for (const auto& [id, amount] : stakesOf(c))
            sum += amount;
        QCOMPARE(sum, c.totalPlay());
        // Each stake goes out as the exact integer, however large.
        for (const JsonMap& bet : c.cardBets())
            QVERIFY(bet.toJson().endsWith(
                QByteArray("\"amount\":") + QByteArray::number(bet.value("amount").json().toInteger()) + "}"));
        if (!accepted)
            return;
        // Doubling has to double each stake in place. The right total alone would not show that:
        // 10 and 2 must become 20 and 4, in the same order.
        if (operation == "double") {
            Stakes doubled;
            for (const auto& [id, amount] : board)
                doubled.append({id, 2 * amount});
            QCOMPARE(stakesOf(c), doubled);
        }
        // Compared only when the board began empty, since the list then comes from the operation
        // alone. Row 0 is cards 9 to 12 and column 1 is cards 2, 6 and 10.
        if (board.isEmpty() && operation == "row")
            QCOMPARE(betsOf(c), (QList<QPair<int, int>>{{9, 10}, {10, 10}, {11, 10}, {12, 10}}));
        if (board.isEmpty() && operation == "column")
            QCOMPARE(betsOf(c), (QList<QPair<int, int>>{{2, 10}, {6, 10}, {10, 10}}));
    }

    // Row and column totals add the chip once for each press, not once for each card. Two presses
    // of row 0 with chip 10 give a row total of 20, although they cost 80 points.
    void rowAndColumnTotalsCountOneChipPerBet() {
        Lucky12Stage s;
        s.profile().setBalance(Points::integer(1000));
        Lucky12Controller& c = *s.controller;
        c.chipSelectIndex(2, 10);
        c.luckyAddBet(9, 10, 0, s.context());
        c.addRowBet(s.context(), 0);
        c.addRowBet(s.context(), 0);
        c.addColumnBet(s.context(), 0); // hearts: 1, 5, 9
        QCOMPARE(c.rowTotals(), (QList<JsonMap>{{{"index", 0}, {"amount", 20}}}));
        QCOMPARE(c.rowLog().size(), 2);
        QCOMPARE(c.columnTotals(), (QList<JsonMap>{{{"index", 0}, {"amount", 10}}}));
        // Card 9 collects from all four bets: 10 direct, 10 from each of the two row presses and
        // 10 from the column, 40 together.
        QCOMPARE(amountOn(c, 9), 40);
        // Unlike the row total, which merges by index, this list has one record for each press,
        // and a record lists the stakes of its four cards.
        QCOMPARE(c.rowBets().size(), 2);
        QCOMPARE(c.rowBets()[0].value("rowBet").mapList().size(), 4);
        QCOMPARE(c.columnBets()[0].value("columnBet").mapList()[2],
                 (JsonMap{{"cardIds", 9}, {"amount", 10}}));
        // Row bets write no single-card log.
        QCOMPARE(c.betLog().size(), 1);
        // One card, two rows and one column: 120 points in all. This is also what the doubling
        // below costs, and the remaining 880 covers it.
        QCOMPARE(c.totalPlay(), 10 + 40 + 40 + 30);

        // Doubling leaves the row and column records as they were.
        c.doubleAllBets(s.context());
        QCOMPARE(c.rowTotals(), (QList<JsonMap>{{{"index", 0}, {"amount", 20}}}));
        QCOMPARE(amountOn(c, 9), 80);
    }

    // The refund has to include the points DOUBLE UP added. Giving back only the bets as first
    // placed would return 18 of the 36 points and leave the balance at 82.
    void clearRefundsTheDoubledBoard() {
        Lucky12Stage s;
        s.profile().setBalance(Points::integer(100));
        Lucky12Controller& c = *s.controller;
        c.luckyAddBet(1, 10, 8, s.context());
        c.addRowBet(s.context(), 2);
        c.doubleAllBets(s.context()); // 10 + 8 on the board, doubled: 36 in all
        QCOMPARE(s.profile().balance().toDouble(), 100.0 - 36);
        // The bets held for printing are a separate list. Clearing the board must leave them
        // alone, which the last check confirms.
        c.setBetL12Printing({JsonMap{{"game_id", 3}, {"amount", 2}}});
        c.clearAllBet(s.context());
        QCOMPARE(s.profile().balance().toDouble(), 100.0);
        QVERIFY(c.cardBets().isEmpty() && c.betLog().isEmpty() && c.rowTotals().isEmpty() &&
                c.rowBets().isEmpty() && c.rowLog().isEmpty());
        QCOMPARE(c.totalPlay(), 0);
        QCOMPARE(c.printBets().size(), 1);
    }

    void playAllowedBoundaries_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("allowed");
        // Status 0 with 0 seconds is the state before any tick has arrived, and play is allowed
        // then. In status 1 the border lies between 11 and 10 seconds, and 10 is already closed.
        // In status 2 the seconds do not help: 50 left is still refused.
        QTest::newRow("before the first tick") << 0 << 0 << true;
        QTest::newRow("betting, 11 s left") << 1 << 11 << true;
        QTest::newRow("betting, 10 s left") << 1 << 10 << false;
        QTest::newRow("betting, 120 s left") << 1 << 120 << true;
        QTest::newRow("draw") << 2 << 50 << false;
    }

    void playAllowedBoundaries() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(bool, allowed);

        Lucky12Stage s;
        s.profile().setBalance(Points::integer(100));
        Lucky12Controller& c = *s.controller;
        // Gives the refused rows something to lose: this stake and the balance of 98 must survive
        // every later operation, clearing included.
        c.luckyAddBet(5, 2, 4, s.context()); // placed before any tick
        c.setData(seconds, status);
        c.luckyAddBet(1, 2, 8, s.context());
        c.addRowBet(s.context(), 1);
        c.addColumnBet(s.context(), 3);
        c.doubleAllBets(s.context());
        if (allowed) {
            QVERIFY(c.message().isEmpty());
            // Card 1 received 2 points, doubled to 4. Neither row 1 nor column 3 touches it, so
            // the figure shows that both the card bet and the doubling went through.
            QCOMPARE(amountOn(c, 1), 4);
            c.clearAllBet(s.context());
            QVERIFY(c.cardBets().isEmpty());
            QCOMPARE(s.profile().balance().toDouble(), 100.0);
            return;
        }
        QCOMPARE(c.message(), QString("NO MORE PLAY"));
        QCOMPARE(betsOf(c), (QList<QPair<int, int>>{{5, 2}}));
        QCOMPARE(s.profile().balance().toDouble(), 98.0);
        // Clearing obeys the same closing time as betting: once play is closed, the stake stays on
        // the board and nothing is refunded.
        c.clearAllBet(s.context());
        QCOMPARE(betsOf(c), (QList<QPair<int, int>>{{5, 2}}));
        QCOMPARE(s.profile().balance().toDouble(), 98.0);
        // The message goes 2 s after it was shown.
        test::advance(s.manual, std::chrono::milliseconds(1900));
        QVERIFY(!c.message().isEmpty());
        // 1900 ms and 200 ms make 2100 ms, just past the two seconds, so the pair of checks
        // brackets the moment the message goes.
        test::advance(s.manual, std::chrono::milliseconds(200));
        QVERIFY(c.message().isEmpty());
    }

    // Operations through a page that has been taken down end without effect.
    void betThroughGonePageDoesNothing() {
        Lucky12Stage s;
        s.profile().setBalance(Points::integer(100));
        // A raw pointer does not notice that its object is gone, so its use below is guarded by
        // the QPointer, which turns null when the page widget is destroyed. The context is made
        // while the page still stands, as an operation begun earlier would hold it.
        Lucky12Controller* visit = s.controller;
        QPointer<QWidget> page = s.page;
        const PageContext gone(page);
        s.takePageDown();
        QVERIFY(!gone.alive());
        s.page = nullptr;
        if (visit && page) {
            visit->luckyAddBet(1, 2, 8, gone);
            QVERIFY(visit->cardBets().isEmpty());
        }
        QCOMPARE(s.profile().balance().toDouble(), 100.0);
    }

    void nextDrawTime_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("expected");
        // The expected times match neither cutting off the seconds nor always rounding up.
        // 14:05:50 plus 5 s is 14:05:55 and must read 02:06, where cutting off would give 02:05;
        // 23:59:40 plus 30 s is 00:00:10 and must read 12:00, where rounding up would give 12:01.
        QTest::newRow("afternoon on the 12-hour clock") << QTime(14, 5, 50) << 5 << "02:06";
        QTest::newRow("midnight reads 12") << QTime(23, 59, 40) << 30 << "12:00";
        QTest::newRow("noon reads 12") << QTime(11, 59, 55) << 0 << "12:00";
        QTest::newRow("morning keeps its leading zero") << QTime(9, 0, 0) << 50 << "09:01";
    }

    void nextDrawTime() {
        QFETCH(QTime, now);
        QFETCH(int, secondsLeft);
        QFETCH(QString, expected);
        Lucky12Stage s;
        // Fixes the stage's time of day before asking, so the result depends on the row and not on
        // when the test runs.
        s.clock.set(QDateTime(QDate(2024, 5, 1), now));
        s.controller->setData(secondsLeft, 1);
        QCOMPARE(s.controller->nextDrawTimeFormatted(), expected);
    }

    // Tries the ends of the range, 2 and 10, and the values just outside it. Outside the range the
    // result is an empty optional, not an empty path.
    void jackpotBadges() {
        Lucky12Controller c;
        QCOMPARE(c.getJackpotForIndex(2), std::optional<QString>("assets/jackpot/2x.png"));
        QCOMPARE(c.getJackpotForIndex(10), std::optional<QString>("assets/jackpot/10x.png"));
        QCOMPARE(c.getJackpotForIndex(1), std::nullopt);
        QCOMPARE(c.getJackpotForIndex(11), std::nullopt);
    }

    void wheelHooks() {
        Lucky12Controller c;
        QSignalSpy changed(&c, &Observable::changed);
        // Unset hooks: nothing moves, nothing fails, the colour index is still kept.
        c.firstStart();
        c.secondStart();
        c.firstStop(2);
        c.secondStop(3);
        // The index comes from the latest stop, so 3 from the second wheel replaces 2 from the
        // first. The four calls also notify four times, although no hook is set.
        QCOMPARE(c.colorIndex(), 3);
        QCOMPARE(changed.count(), 4);

        QStringList calls;
        c.setLucky12StartWheel([&] { calls << "start 1"; });
        c.setLucky12StopWheel([&](int i) { calls << QString("stop 1 at %1").arg(i); });
        c.setLucky12secondStartWheel([&] { calls << "start 2"; });
        c.setLucky12secondStopWheel([&](int i) { calls << QString("stop 2 at %1").arg(i); });
        c.firstStart();
        c.secondStart();
        c.firstStop(1);
        c.secondStop(0);
        QCOMPARE(calls, QStringList({"start 1", "start 2", "stop 1 at 1", "stop 2 at 0"}));
        // Resets the hooks: the start after it adds no entry, so the list stays at four.
        c.initializeWheelCallbacks();
        c.firstStart();
        QCOMPARE(calls.size(), 4);
    }

    // The round's tick table, one tick per row, on a board holding one bet and a marked
    // winning card.
    void tickTable_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<bool>("claims");
        QTest::addColumn<bool>("fetchesResult");
        QTest::addColumn<bool>("bettingTime");
        QTest::addColumn<bool>("sliderTime");
        QTest::addColumn<bool>("boardKept");
        QTest::addColumn<bool>("wheelsStarted");
        QTest::addColumn<bool>("stored");

        // Builds the tick as JSON text. Row names give the status first and then the seconds, the
        // reverse of the argument order here and in setData() and onTick().
        const auto tick = [](int seconds, int status) {
            return QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(seconds).arg(status);
        };
        // Before each tick: bettingTime true, sliderTime false.
        QTest::newRow("1,120 opens betting and claims")
            << tick(120, 1) << "PLACE YOUR CHIPS" << QStringList() << true << false << false << false << true
            << false << true;
        QTest::newRow("1,119 only stores") << tick(119, 1) << "" << QStringList() << false << false << true
                                           << false << true << false << true;
        QTest::newRow("1,100 unmarks") << tick(100, 1) << "" << QStringList() << false << false << true
                                       << false << true << false << true;
        QTest::newRow("1,11 ticks") << tick(11, 1) << "" << QStringList{kTicTic} << false << false << true
                                    << false << true << false << true;
        QTest::newRow("1,10 closes betting") << tick(10, 1) << "NO MORE PLAY" << QStringList{kTicTic} << false
                                             << false << true << false << true << false << true;
        QTest::newRow("1,9 is silent")
            << tick(9, 1) << "" << QStringList() << false << false << true << false << true << false << true;
        QTest::newRow("1,8 ticks") << tick(8, 1) << "" << QStringList{kTicTic} << false << false << true
                                   << false << true << false << true;
        // The two wheels start, the slider shows and the board empties on one tick. The stake is
        // not refunded, so the balance stays at 70.
        QTest::newRow("2,10 starts the wheels and drops the bets")
            << tick(10, 2) << "" << QStringList() << false << false << true << true << false << true << true;
        // The board is still there only because each row runs on its own stage. When a round's
        // ticks arrive in order, the bets have already gone at 2,10.
        QTest::newRow("2,8 fetches the result")
            << tick(8, 2) << "" << QStringList() << false << true << true << false << true << false << true;
        // The payload must hold whole JSON numbers. The text "10", the fraction 10.5 and a payload
        // that is not JSON at all leave the stored time as it was and cause no sound, message or
        // claim.
        QTest::newRow("seconds as text are no tick")
            << "{\"timerBetTime\":\"10\",\"timerStatus\":1}"
            << "" << QStringList() << false << false << true << false << true << false << false;
        QTest::newRow("a fraction is no tick")
            << "{\"timerBetTime\":10.5,\"timerStatus\":1}"
            << "" << QStringList() << false << false << true << false << true << false << false;
        QTest::newRow("not JSON") << "tick"
                                  << "" << QStringList() << false << false << true << false << true << false
                                  << false;
    }

    void tickTable() {
        QFETCH(QString, payload);
        QFETCH(QString, message);
        QFETCH(QStringList, sounds);
        QFETCH(bool, claims);
        QFETCH(bool, fetchesResult);
        QFETCH(bool, bettingTime);
        QFETCH(bool, sliderTime);
        QFETCH(bool, boardKept);
        QFETCH(bool, wheelsStarted);
        QFETCH(bool, stored);

        Lucky12Stage s;
        s.profile().setBalance(Points::integer(100));
        Lucky12Controller& c = *s.controller;
        // Both start hooks raise this one counter, so a tick that starts the wheels must bring it
        // to 2.
        int starts = 0;
        c.setLucky12StartWheel([&] { ++starts; });
        c.setLucky12secondStartWheel([&] { ++starts; });
        c.luckyAddBet(1, 30, 8, s.context());
        // 50 seconds appears in none of the rows, so afterwards any other value means that the
        // tick was stored. A new row with 50 seconds would defeat that check.
        c.setData(50, 1);
        c.setBettingTime(true);
        c.setResultShowTime(true);
        // Set before the tick so that the flag can be checked as unchanged right after it, before
        // the work put off to the end of the frame has run.
        s.results().setCanShowDialogue(true);
        QSignalSpy claim(&appInstance<ClaimLucky12ViewModel>(), &Observable::changed);

        c.handleTick(QJsonValue(payload), s.context());
        // A marked winning card goes first while bets are on the board.
        QVERIFY(!c.resultShowTime());
        QCOMPARE(c.message(), message);
        QCOMPARE(c.bettingTime(), bettingTime);
        QCOMPARE(c.sliderTime(), sliderTime);
        QCOMPARE(starts, wheelsStarted ? 2 : 0);
        QCOMPARE(!c.cardBets().isEmpty(), boardKept);
        QCOMPARE(c.totalPlay(), boardKept ? 30 : 0);
        // Dropped bets do not go back to the balance.
        QCOMPARE(s.profile().balance().toDouble(), 70.0);
        if (stored)
            QVERIFY(c.timerBetTime() != 50);
        else
            QCOMPARE(c.timerBetTime(), 50);
        // Nothing waits for the end of the frame before it comes.
        QCOMPARE(claim.count(), 0);
        QVERIFY(s.results().canShowDialogue());

        // Covers the second half of the tick, the sounds, the claim and the result fetch, with the
        // values expected by the row.
        test::checkEndOfFrame(s, claim, sounds, claims, fetchesResult);
    }

    // A burst of one repeated tick in one frame starts its request once: the claim's and the
    // result list's listeners hear exactly what one tick makes them hear; once it has ended the
    // next such tick starts it again.
    void repeatedTicksStartOneRequest_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("kind");
        QTest::newRow("1,120 claims") << 1 << 120 << "claim";
        QTest::newRow("2,8 loads the result") << 2 << 8 << "result";
    }
    // Runs the same steps with one tick and with 500, each on a fresh stage, and compares how many
    // notifications the listeners heard. The list ends up with four numbers: claim and results for
    // one tick, then claim and results for the burst.
    void repeatedTicksStartOneRequest() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(QString, kind);
        QList<int> heard; // claim, then results notifications, for 1 tick and for a burst
        for (int ticks : {1, 500}) {
            Lucky12Stage s;
            Lucky12Controller& c = *s.controller;
            QSignalSpy claim(&appInstance<ClaimLucky12ViewModel>(), &Observable::changed);
            QSignalSpy results(&s.results(), &Observable::changed);
            for (int i = 0; i < ticks; ++i)
                c.onTick(seconds, status, s.context());
            // The request counts as in flight as soon as onTick() returns, so the later ticks of
            // the burst find it there and add no second one.
            QCOMPARE(c.tickRequests().inFlightCount(), 1);
            QVERIFY(c.tickRequests().inFlight(kind));
            QVERIFY(test::runUntil(
                s.manual, [&] { return c.tickRequests().inFlightCount() == 0; }, std::chrono::seconds(40),
                std::chrono::milliseconds(100)));
            heard << int(claim.count()) << int(results.count());
            c.onTick(seconds, status, s.context());
            QVERIFY(c.tickRequests().inFlight(kind));
            QVERIFY(test::runUntil(
                s.manual, [&] { return c.tickRequests().inFlightCount() == 0; }, std::chrono::seconds(40),
                std::chrono::milliseconds(100)));
            // The spies count from the start of the pass, so after a second full request their sum
            // must be twice the sum recorded for this pass after the first.
            QCOMPARE(claim.count() + results.count(), 2 * (heard[heard.size() - 2] + heard.last()));
            test::advance(s.manual, std::chrono::seconds(3), std::chrono::seconds(1));
        }
        QCOMPARE(heard.mid(2), heard.mid(0, 2));
        // Without this, two passes in which nobody was notified at all would compare as equal and
        // the test would pass.
        QVERIFY(heard[0] + heard[1] > 0);
    }

    // The frame's claim and result fetch are skipped once the page has been taken down.
    void endOfFrameActionsSkipAGonePage() {
        Lucky12Stage s;
        Lucky12Controller* visit = s.controller;
        QSignalSpy claim(&appInstance<ClaimLucky12ViewModel>(), &Observable::changed);
        s.results().setCanShowDialogue(true);
        // These two ticks queue both kinds of work, the claim at 1,120 and the result fetch at
        // 2,8. The page goes down before manual time moves, so both are still waiting when the
        // frame ends.
        visit->onTick(120, 1, s.context());
        visit->onTick(8, 2, s.context());
        s.takePageDown();
        test::advance(s.manual, std::chrono::milliseconds(10), std::chrono::milliseconds(1));
        QCOMPARE(claim.count(), 0);
        QVERIFY(s.results().canShowDialogue());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing when linking.
QTEST_MAIN(Lucky12BoardTest)
#include "test_lucky12_board.moc"
