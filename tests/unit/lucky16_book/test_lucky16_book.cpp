/*
 * Plays scripted betting steps against a Lucky 16 controller and compares the whole book, written
 * out as one line of text, with the line a table row expects. run() turns a step into a controller
 * call on the staged window's page, and state() reads bets, totals, balance, remove mode and
 * message back. The balance has to be set before the first step, since placements are paid from
 * it. The other cases call the controller directly for what a step cannot say: time passing, a
 * page that is gone, a sold ticket and the fixed tables.
 */
#include "lucky16_stage.h"

#include <QSignalSpy>
#include <QTest>

using namespace vg;
using vg::test::Lucky16Stage;

namespace {

// One step on the book, written as the tables write it:
//   tap ID CELL | row R | col C       the controller's card, row and column operations with
//                                     the chosen chip
//   ptap ID CELL                      a card tap as the page makes it: remove mode off first
//                                     when the board is empty
//   chip INDEX VALUE | remove | removeoff | double | clear | tick STATUS SECONDS
void run(Lucky16Stage& s, const QString& step) {
    Lucky16Controller& c = *s.controller;
    const QStringList w = step.split(' ');
    // Missing words read as an empty string, which toInt() turns into 0, so "double" needs no
    // numbers and simply leaves a and b at 0.
    const QString op = w.value(0);
    const int a = w.value(1).toInt();
    const int b = w.value(2).toInt();
    // a is the card's id and b its cell, which is one less: "tap 5 4" is card 5. With remove mode
    // on the same call undoes instead of placing.
    if (op == "tap") {
        c.luckyAddBet(a, c.chipAmount(), b, s.context());
    } else if (op == "ptap") {
        // This has to come before the tap: with the mode still on, luckyAddBet would look for a
        // chip to undo and place nothing.
        if (c.betList().isEmpty() && c.resetOne())
            c.setResetOne(false);
        c.luckyAddBet(a, c.chipAmount(), b, s.context());
    } else if (op == "row") {
        // Rows count from 0 and the chip comes from the controller: "row 1" puts the chosen chip
        // on cards 5, 6, 7 and 8.
        c.addRowBet(s.context(), a);
    } else if (op == "col") {
        // Column c holds cards c + 1, c + 5, c + 9 and c + 13, so "col 1" reaches 2, 6, 10 and 14.
        c.addColumnBet(s.context(), a);
    } else if (op == "chip") {
        c.selectIndex(a, b);
    } else if (op == "remove") {
        c.setResetOne(true);
    } else if (op == "removeoff") {
        c.setResetOne(false);
    } else if (op == "double") {
        c.doubleAllBets(s.context());
    } else if (op == "clear") {
        c.clearAllBet(s.context());
    } else if (op == "tick") {
        // setData takes the seconds first, the step the status: "tick 1 11" becomes setData(11,
        // 1).
        c.setData(b, a);
    } else {
        // QFAIL records the failure and returns from run() only; the loop that called it goes on
        // to its next step.
        QFAIL(qPrintable("unknown step " + step));
    }
}

// Keeps the list's own order, so a comparison also fails when the right amounts come in the wrong
// order. An empty list gives empty text, hence "bets= " in the expected lines.
QString entries(const QList<JsonMap>& list, const QString& key) {
    QStringList out;
    for (const JsonMap& e : list)
        out.append(QStringLiteral("%1:%2").arg(e.value(key).json().toInteger()).arg(e.value("amount").json().toInteger()));
    return out.join(',');
}

// The book as the tables write it.
QString state(Lucky16Stage& s) {
    Lucky16Controller& c = *s.controller;
    return QStringLiteral("bets=%1 total=%2 balance=%3 rows=%4 cols=%5 mode=%6 msg=%7")
        .arg(entries(c.betList(), "game_id"))
        .arg(c.totalBet())
        .arg(s.profile().balance().toDouble())
        .arg(entries(c.rowTotals(), "index"), entries(c.columnTotals(), "index"))
        .arg(c.resetOne() ? "on" : "off", c.message());
}

} // namespace

// Lucky 16's bet book: placements, the remove mode's undo with refunds, DOUBLE, CLEAR, the
// betting window, the tables and the draw time.
class Lucky16BookTest : public QObject {
    Q_OBJECT

private slots:
    void book_data() {
        QTest::addColumn<int>("balance");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");

        // The chip chosen at the start is 5, so it may use up the balance to exactly 0.
        QTest::newRow("a chip equal to the balance is taken")
            << 5 << QStringList{"tap 5 4"} << "bets=5:5 total=5 balance=0 rows= cols= mode=off msg=";
        QTest::newRow("one point more is refused")
            << 4 << QStringList{"tap 5 4"} << "bets= total=0 balance=4 rows= cols= mode=off msg=INSUFFICIENT BALANCE";
        // A row costs four chips, 4 x 20 = 80 against 79. It is refused as a whole: no card gets a
        // chip even though three would have been affordable.
        QTest::newRow("a row that costs more than the balance is refused")
            << 79 << QStringList{"chip 2 20", "row 0"}
            << "bets= total=0 balance=79 rows= cols= mode=off msg=INSUFFICIENT BALANCE";
        // Card 6 goes from 5 to 10 in its first place, ahead of card 1, and 100 - 15 leaves 85.
        QTest::newRow("chips on one card merge in first-chip order")
            << 100 << QStringList{"tap 6 5", "tap 1 0", "tap 6 5"}
            << "bets=6:10,1:5 total=15 balance=85 rows= cols= mode=off msg=";
        QTest::newRow("two chips on K-H, one undone, then the other")
            << 100 << QStringList{"tap 5 4", "tap 5 4", "remove", "tap 5 4"}
            << "bets=5:5 total=5 balance=95 rows= cols= mode=on msg=";
        // A card whose amount reaches 0 leaves the list; it does not stay as "5:0".
        QTest::newRow("the second undo takes the card off the list")
            << 100 << QStringList{"tap 5 4", "tap 5 4", "remove", "tap 5 4", "tap 5 4"}
            << "bets= total=0 balance=100 rows= cols= mode=on msg=";
        // The undo goes by the tapped cell, not by the latest placement: card 2 loses its chip
        // although card 1 was tapped after it.
        QTest::newRow("an undo takes the last chip of that cell only")
            << 100 << QStringList{"tap 1 0", "tap 2 1", "tap 1 0", "remove", "tap 2 1"}
            << "bets=1:10 total=10 balance=90 rows= cols= mode=on msg=";
        // The chosen chip is 50 by now, but the 5 that was placed comes back: 95 + 5 = 100.
        // Refunding the chosen chip would give 145.
        QTest::newRow("an undo gives back the chip placed then, not the chosen one")
            << 100 << QStringList{"tap 1 0", "chip 3 50", "remove", "tap 1 0"}
            << "bets= total=0 balance=100 rows= cols= mode=on msg=";
        // The header counts one chip per placement, 20 + 5 = 25, not the 100 points the four cards
        // cost together.
        QTest::newRow("row with chip 20 then 5 shows 25")
            << 1000 << QStringList{"chip 2 20", "row 0", "chip 0 5", "row 0"}
            << "bets=1:25,2:25,3:25,4:25 total=100 balance=900 rows=0:25 cols= mode=off msg=";
        // Undoing the chip 5 placement returns 4 x 5 = 20, so 900 becomes 920. The chosen chip of
        // 500 plays no part.
        QTest::newRow("a row undo refunds that placement's four chips and its header chip")
            << 1000 << QStringList{"chip 2 20", "row 0", "chip 0 5", "row 0", "chip 5 500", "remove", "row 0"}
            << "bets=1:20,2:20,3:20,4:20 total=80 balance=920 rows=0:20 cols= mode=on msg=";
        // Two placements cost 160 and two undos bring it back. The third finds nothing left and
        // must not refund a further 80.
        QTest::newRow("undoing every row placement empties the row and its header")
            << 1000 << QStringList{"chip 2 20", "row 1", "row 1", "remove", "row 1", "row 1", "row 1"}
            << "bets= total=0 balance=1000 rows= cols= mode=on msg=";
        // 20 for the row, 40 for the column and 10 for card 7 leave 930; the undo returns 40. Card
        // 2 lies in both row and column and drops from 15 to 5, while 6, 10 and 14 go.
        QTest::newRow("a column undo leaves the rows and other cards")
            << 1000 << QStringList{"row 0", "chip 1 10", "col 1", "tap 7 6", "remove", "col 1"}
            << "bets=1:5,2:5,3:5,4:5,7:10 total=30 balance=970 rows=0:5 cols= mode=on msg=";
        QTest::newRow("the column's last placement, then the earlier one")
            << 1000 << QStringList{"col 3", "chip 2 20", "col 3", "remove", "col 3"}
            << "bets=4:5,8:5,12:5,16:5 total=20 balance=980 rows= cols=3:5 mode=on msg=";
        // Card, row and column chips are undone separately: card 1 shows 5, but none of it came
        // from a tap on the card.
        QTest::newRow("an undo on a card that only has row chips does nothing")
            << 100 << QStringList{"row 0", "remove", "tap 1 0"}
            << "bets=1:5,2:5,3:5,4:5 total=20 balance=80 rows=0:5 cols= mode=on msg=";
        // Card 1 holds 5 + 20 = 25. The tap undoes its own 5, though the row's 20 came later, and
        // 915 becomes 920.
        QTest::newRow("a card undo leaves the row's chips on the card")
            << 1000 << QStringList{"tap 1 0", "chip 2 20", "row 0", "remove", "tap 1 0"}
            << "bets=1:20,2:20,3:20,4:20 total=80 balance=920 rows=0:20 cols= mode=on msg=";
        QTest::newRow("a row undo leaves the card's own chips")
            << 1000 << QStringList{"tap 1 0", "row 0", "remove", "row 0"}
            << "bets=1:5 total=5 balance=995 rows= cols= mode=on msg=";
        // DOUBLE raises the amount to 10 but the chip to undo is still the 5 that was placed, so 5
        // stays on the card.
        QTest::newRow("DOUBLE then undo gives back the chip and keeps the doubled part")
            << 100 << QStringList{"tap 5 4", "double", "remove", "tap 5 4"}
            << "bets=5:5 total=5 balance=95 rows= cols= mode=on msg=";
        // The only placed chip went with the first undo; the 5 left over from DOUBLE cannot be
        // undone by tapping.
        QTest::newRow("a further undo after DOUBLE does not remove the card")
            << 100 << QStringList{"tap 5 4", "double", "remove", "tap 5 4", "tap 5 4"}
            << "bets=5:5 total=5 balance=95 rows= cols= mode=on msg=";
        // The cards go from 5 to 10 each and 20 more is paid, while the row's header stays at the
        // placed 5.
        QTest::newRow("DOUBLE keeps the header totals as placed")
            << 1000 << QStringList{"row 2", "double"}
            << "bets=9:10,10:10,11:10,12:10 total=40 balance=960 rows=2:5 cols= mode=off msg=";
        QTest::newRow("DOUBLE works in remove mode")
            << 100 << QStringList{"tap 1 0", "remove", "double"}
            << "bets=1:10 total=10 balance=90 rows= cols= mode=on msg=";
        // Doubling costs the current total once more: 10 is needed and 5 is left.
        QTest::newRow("DOUBLE beyond the balance is refused")
            << 15 << QStringList{"chip 1 10", "tap 1 0", "double"}
            << "bets=1:10 total=10 balance=5 rows= cols= mode=off msg=INSUFFICIENT BALANCE";
        // The stakes are 5 + 20 + 20 = 45, doubled to 90. The refund has to follow the amounts on
        // the cards, since the placed chips alone would bring back just 45.
        QTest::newRow("CLEAR refunds everything and keeps remove mode")
            << 1000 << QStringList{"tap 1 0", "row 1", "col 2", "double", "remove", "clear"}
            << "bets= total=0 balance=1000 rows= cols= mode=on msg=";
        QTest::newRow("after CLEAR in remove mode the page's next tap switches it off and places")
            << 100 << QStringList{"tap 1 0", "remove", "clear", "ptap 2 1"}
            << "bets=2:5 total=5 balance=95 rows= cols= mode=off msg=";
        // The second tap on card 1 finds nothing, and the tap on card 2 still counts as an undo
        // although the board is empty. Switching the mode off is left to the page, as "ptap" does
        // it.
        QTest::newRow("the controller alone never switches remove mode off")
            << 100 << QStringList{"tap 1 0", "remove", "tap 1 0", "tap 1 0", "tap 2 1"}
            << "bets= total=0 balance=100 rows= cols= mode=on msg=";
        // The last open second: 5 on card 1 and 20 on the row make 25, doubled to 50. One second
        // less is refused in the next row.
        QTest::newRow("11 s left still allows betting")
            << 100 << QStringList{"tick 1 11", "tap 1 0", "row 0", "double"}
            << "bets=1:20,2:10,3:10,4:10 total=50 balance=50 rows=0:5 cols= mode=off msg=";
        QTest::newRow("at 10 s a placement is refused")
            << 100 << QStringList{"tick 1 10", "tap 1 0"} << "bets= total=0 balance=100 rows= cols= mode=off msg=NO MORE PLAY";
        // Switching remove mode itself is not tied to the betting window, so mode ends as "on"
        // while both undos after it are refused and the 25 stays.
        QTest::newRow("at 10 s an undo, DOUBLE and CLEAR are refused")
            << 100 << QStringList{"tap 1 0", "row 0", "tick 1 10", "double", "clear", "remove", "tap 1 0", "row 0"}
            << "bets=1:10,2:5,3:5,4:5 total=25 balance=75 rows=0:5 cols= mode=on msg=NO MORE PLAY";
        // With 150 s left the time alone would allow the bet; the status of 2 is what refuses it.
        QTest::newRow("the draw phase refuses whatever is left")
            << 100 << QStringList{"tick 2 150", "col 0"} << "bets= total=0 balance=100 rows= cols= mode=off msg=NO MORE PLAY";
        // 0 s would be past the limit in status 1, but with status 0 the column is placed.
        QTest::newRow("before the first tick betting is open")
            << 100 << QStringList{"tick 0 0", "col 0"}
            << "bets=1:5,5:5,9:5,13:5 total=20 balance=80 rows= cols=0:5 mode=off msg=";
    }

    void book() {
        QFETCH(int, balance);
        QFETCH(QStringList, steps);
        Lucky16Stage s;
        s.profile().setBalance(Points::integer(balance));
        for (const QString& step : steps)
            run(s, step);
        QTEST(state(s), "expected");
        // The book's own sums hold whatever the steps did.
        qint64 sum = 0;
        for (const JsonMap& e : s.controller->betList())
            sum += e.value("amount").json().toInteger();
        // Compares the total with the entries themselves, so a wrong sum shows even where an
        // expected line was written with the same mistake.
        QCOMPARE(s.controller->totalBet(), sum);
    }

    // Refused steps change nothing; the message goes 2 s after it came.
    void refusalMessageClearsAfterTwoSeconds() {
        Lucky16Stage s;
        s.profile().setBalance(Points::integer(0));
        run(s, "tap 1 0");
        QCOMPARE(s.controller->message(), QString("INSUFFICIENT BALANCE"));
        // 1900 ms and then 2100 ms lie on either side of the 2 s limit, so a message that goes too
        // early is caught as well as one that stays.
        test::advance(s.manual, std::chrono::milliseconds(1900));
        QCOMPARE(s.controller->message(), QString("INSUFFICIENT BALANCE"));
        test::advance(s.manual, std::chrono::milliseconds(200));
        QCOMPARE(s.controller->message(), QString());
    }

    // An undo that finds nothing to undo does not even notify.
    void emptyUndoIsSilent() {
        Lucky16Stage s;
        s.profile().setBalance(Points::integer(100));
        run(s, "row 0");
        run(s, "remove");
        // The spy starts after the setup, because the row and the mode switch notify too. Cell 0
        // then holds a row chip only and cell 15 nothing at all.
        QSignalSpy changed(s.controller, &Observable::changed);
        s.controller->resetOneByOne(s.context(), 0);
        s.controller->resetOneByOne(s.context(), 15);
        QCOMPARE(changed.count(), 0);
    }

    // Through a page that is gone nothing is placed, undone or refunded.
    void pageGoneChangesNothing() {
        Lucky16Stage s;
        s.profile().setBalance(Points::integer(100));
        run(s, "tap 1 0");
        // Has to be taken while the page still stands; the calls below then hold a context whose
        // page has gone.
        const PageContext gone = s.context();
        s.takePageDown();
        s.controller->luckyAddBet(2, 5, 1, gone);
        // Needs no page and so takes effect. It makes the next call on card 1 an undo, which must
        // not give the 5 back.
        s.controller->setResetOne(true);
        s.controller->luckyAddBet(1, 5, 0, gone);
        s.controller->addRowBet(gone, 0);
        s.controller->clearAllBet(gone);
        QCOMPARE(state(s), QString("bets=1:5 total=5 balance=95 rows= cols= mode=on msg="));
    }

    void soldTicketEmptiesWithoutRefund() {
        Lucky16Stage s;
        s.profile().setBalance(Points::integer(100));
        for (const QString step : {"tap 1 0", "row 1", "col 2", "remove"})
            run(s, step);
        // Copied before the clearing, which empties the book's list. The stakes are 5 + 20 + 20 =
        // 45, so the balance stays at 55.
        const QList<JsonMap> sold = s.controller->betList();
        s.controller->setBetL16Printing(sold);
        s.controller->clearBetAfterPrint();
        QCOMPARE(state(s), QString("bets= total=0 balance=55 rows= cols= mode=on msg="));
        // Chips left in these logs could still be undone, giving back points for a ticket already
        // sold.
        QVERIFY(s.controller->singleBetLog().isEmpty() && s.controller->rowBetLog().isEmpty() &&
                s.controller->columnBetLog().isEmpty() && s.controller->rowTotalLog().isEmpty() &&
                s.controller->columnTotalLog().isEmpty());
        // The printed bets outlive the clearing and go only with clearBetL16Printing().
        QCOMPARE(s.controller->printedBets(), sold);
        s.controller->clearBetL16Printing();
        QVERIFY(s.controller->printedBets().isEmpty());
    }

    void tables() {
        Lucky16Stage s;
        const Lucky16Controller& c = *s.controller;
        QCOMPARE(c.chipAmount(), 5);
        QCOMPARE(c.selectedChipIndex(), 0);
        QCOMPARE(c.chips().size(), 6);
        QCOMPARE(c.chips()[5].value, 500);
        QCOMPARE(c.chips()[5].image, QString("assets/lucky_16/l_c_500.png"));
        // Ids start at 1 and the list at 0: cards()[4] is card 5 in row 1, column 0, and
        // cards()[13] is row 3, column 1. Id 17 lies past the end and gives no card.
        QCOMPARE(c.cards().size(), 16);
        // Grid row r is rank r, column c suit c.
        QCOMPARE(c.cards()[4].label, QString("K-H"));
        QCOMPARE(c.cards()[4].image, QString("assets/lucky_16/heart_k.png"));
        QCOMPARE(c.cards()[4].icon, QString("assets/card_icons/HEART_K.png"));
        QCOMPARE(c.cards()[13].label, QString("J-S"));
        QCOMPARE(c.cards()[13].image, QString("assets/lucky_16/hukum_j.png"));
        QCOMPARE(c.cardById(16)->label, QString("J-C"));
        QVERIFY(!c.cardById(17));
        QCOMPARE(c.rankImages()[1], QString("assets/lucky_12/a.png"));
        QCOMPARE(c.suitImages()[3], QString("assets/lucky_12/s.png"));
        QCOMPARE(c.columnHeaderImages()[1], QString("assets/lucky_16/l_shep.png"));
        QCOMPARE(c.rowHeaderImages()[3], QString("assets/lucky_16/green_j.png"));
    }

    void jackpotBadges_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("image");
        for (int n = 2; n <= 10; ++n)
            QTest::addRow("%d", n) << n << QStringLiteral("assets/jackpot/%1x.png").arg(n);
        // The values just outside 2 to 10, zero and a negative number have no badge; value_or
        // turns that into the empty text expected here.
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("1") << 1 << QString();
        QTest::newRow("11") << 11 << QString();
        QTest::newRow("-3") << -3 << QString();
    }
    void jackpotBadges() {
        QFETCH(int, n);
        Lucky16Stage s;
        QTEST(s.controller->getJackpotForIndex(n).value_or(QString()), "image");
    }

    void drawTime_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("expected");
        // 14:58:30 plus 100 s is 15:00:10, shown as 03:00.
        QTest::newRow("100 s at 14:58:30") << QTime(14, 58, 30) << 100 << "03:00 PM";
        QTest::newRow("past midnight") << QTime(23, 59, 0) << 60 << "12:00 AM";
        QTest::newRow("morning") << QTime(9, 5, 0) << 0 << "09:05 AM";
        // The seconds are not simply cut off: 11:59:55 with nothing left to wait gives 12:00, not
        // 11:59.
        QTest::newRow("noon") << QTime(11, 59, 55) << 0 << "12:00 PM";
    }
    void drawTime() {
        QFETCH(QTime, now);
        QFETCH(int, seconds);
        Lucky16Stage s;
        // A fixed clock makes the draw time depend on the row alone and not on when the test runs.
        s.clock.set(QDateTime(QDate(2024, 5, 1), now));
        s.controller->setData(seconds, 1);
        QTEST(s.controller->nextDrawTimeFormatted(), "expected");
    }
};

QTEST_MAIN(Lucky16BookTest)
#include "test_lucky16_book.moc"
