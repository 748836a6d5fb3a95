#include "common/async_test.h"
#include "common/card_game_stage.h"

#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"

#include <QSignalSpy>
#include <QTest>

#include <climits>

using namespace vg;
using namespace std::chrono_literals;

namespace vg::test {

// What the shared game stage needs to know of Triple Chance: the book is all these tests use.
struct TripleChanceGame {
    using Controller = TripleChanceController;
    using Results = TripleChanceResultViewModel;
    static constexpr const char* route = "/tripleChance";
    static QStringList printers() { return {}; }
    static void provideAppWide(Scope& root) { root.provide<TripleChanceResultViewModel>(); }
    static void choosePrinter() {}
};

} // namespace vg::test

namespace {

using Stage = vg::test::CardGameStage<vg::test::TripleChanceGame>;

// A random source that always offsets by `d` (less where the pool left is shorter): the pick
// from a pool is then its numbers at positions d .. d + count - 1, and those move to the front.
TripleChanceController::RandomSource offset(int d) {
    return [d](int bound) { return qMin(d, bound - 1); };
}

// One operation on the book, written as the tables write it:
//   tap ID AMOUNT WHEEL      (an ID on wheel 1 is an integer, else the text as written)
//   dcol C AMOUNT | drow R AMOUNT | tcol C AMOUNT LABEL | trow R AMOUNT LABEL
//   rand2 COUNT AMOUNT ~D | rand3 COUNT AMOUNT LABEL ~D   (~D: the random source's offset)
//   double | clear
void run(Stage& s, const QString& command) {
    TripleChanceController& c = *s.controller;
    QStringList w = command.split(' ');
    if (w.last().startsWith('~'))
        c.setRandomSource(offset(w.takeLast().mid(1).toInt()));
    const QString op = w.value(0);
    const int a = w.value(1).toInt();
    const int amount = w.value(2).toInt();
    if (op == "tap") {
        const int wheel = w.value(3).toInt();
        c.singleAddBet(wheel == 1 ? JsonMapValue(a) : JsonMapValue(w.value(1)), amount, wheel, s.context());
    } else if (op == "dcol") {
        c.doubleColumnAddBets(a, amount, s.context());
    } else if (op == "drow") {
        c.doubleRowAddBets(a, amount, s.context());
    } else if (op == "tcol") {
        c.tripleColumnAddBets(a, amount, w.value(3), s.context());
    } else if (op == "trow") {
        c.tripleRowAddBets(a, amount, w.value(3), s.context());
    } else if (op == "rand2") {
        c.randomDoubleBets(a, amount, s.context());
    } else if (op == "rand3") {
        c.randomTripleBets(a, amount, w.value(3), s.context());
    } else if (op == "double") {
        c.doubleAllBets(s.context());
    } else if (op == "clear") {
        c.clearAllBet(s.context());
    } else {
        QFAIL(qPrintable("unknown command " + command));
    }
}

// One entry as the tables write it: "ID=AMOUNT", "ID@BLOCK=AMOUNT" for a block bet; an integer
// "game_id" is written "#ID", so 5 and "05" never read alike.
QString entryText(const JsonMap& e) {
    const QJsonValue id = e.value("game_id").json();
    QString text = id.isString() ? id.toString() : "#" + QString::number(id.toInteger());
    if (const JsonMapValue* cat = e.find("cat_id"))
        text += "@" + cat->json().toString();
    return text + "=" + QString::number(e.value("amount").json().toInteger());
}

QStringList bookOf(const QList<JsonMap>& entries) {
    QStringList out;
    for (const JsonMap& e : entries)
        out.append(entryText(e));
    return out;
}

// Ten or more numbers from `first` by `step`, each at `amount`, optionally in a block.
QStringList numbers(int first, int step, int count, int digits, int amount, const QString& block = {}) {
    QStringList out;
    for (int k = 0; k < count; ++k) {
        QString id = QStringLiteral("%1").arg(first + k * step, digits, 10, QLatin1Char('0'));
        if (!block.isEmpty())
            id += "@" + block;
        out.append(id + "=" + QString::number(amount));
    }
    return out;
}

// The totals of the kinds always equal what the book holds on each wheel.
void checkTotals(const TripleChanceController& c) {
    qint64 sums[4] = {0, 0, 0, 0};
    for (const JsonMap& e : c.betList()) {
        const qint64 wheel = e.value("wheel_no").json().toInteger();
        if (wheel >= 1 && wheel <= 3)
            sums[wheel] += e.value("amount").json().toInteger();
    }
    QCOMPARE(c.singleTotal(), sums[1]);
    QCOMPARE(c.doubleTotal(), sums[2]);
    QCOMPARE(c.tripleTotal(), sums[3]);
}

} // namespace

// The Triple Chance bet book: single, line and random bets with their caps and refusals,
// DOUBLE UP, CLEAR, the board message, the draw-time label and the block on show.
class TcBookTest : public QObject {
    Q_OBJECT

    // Every book table: `seeds` run with a large balance and betting open, then the balance and
    // the countdown are set and `action` runs.
    static void bookColumns() {
        QTest::addColumn<QStringList>("seeds");
        QTest::addColumn<int>("balance");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("book");
        QTest::addColumn<int>("balanceAfter");
        QTest::addColumn<QString>("message");
    }

    static void runBookRow() {
        QFETCH(QStringList, seeds);
        QFETCH(int, balance);
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(QString, action);
        Stage s;
        TripleChanceController& c = *s.controller;
        s.profile().setBalance(Points::integer(1000000));
        for (const QString& seed : seeds)
            run(s, seed);
        vg::test::advance(s.manual, 3s, 1s);
        QCOMPARE(c.message(), QString());
        s.profile().setBalance(Points::integer(balance));
        c.setData(seconds, status);
        const QStringList before = bookOf(c.betList());
        QSignalSpy changed(&c, &Observable::changed);

        run(s, action);

        QTEST(bookOf(c.betList()), "book");
        QTEST(int(s.profile().balance().toDouble()), "balanceAfter");
        QTEST(c.message(), "message");
        checkTotals(c);
        // The screen hears of every change to the book.
        if (bookOf(c.betList()) != before)
            QVERIFY(changed.count() > 0);
    }

private slots:
    // One chip on one number: the betting window, then the balance, then the silent cap.
    void singleTaps_data() {
        bookColumns();
        const QString noMore = "NO MORE PLAY";
        const QString noFunds = "INSUFFICIENT BALANCE";
        QTest::newRow("before the first tick")
            << QStringList{} << 100 << 0 << 0 << "tap 7 10 1" << QStringList{"#7=10"} << 90 << "";
        QTest::newRow("11 s left") << QStringList{} << 100 << 1 << 11 << "tap 7 10 1" << QStringList{"#7=10"}
                                   << 90 << "";
        QTest::newRow("10 s left") << QStringList{} << 100 << 1 << 10 << "tap 7 10 1" << QStringList{} << 100
                                   << noMore;
        QTest::newRow("draw phase") << QStringList{} << 100 << 2 << 50 << "tap 7 10 1" << QStringList{} << 100
                                    << noMore;
        QTest::newRow("the whole balance")
            << QStringList{} << 10 << 1 << 30 << "tap 07 10 2" << QStringList{"07=10"} << 0 << "";
        QTest::newRow("one point short")
            << QStringList{} << 9 << 1 << 30 << "tap 07 10 2" << QStringList{} << 9 << noFunds;
        QTest::newRow("window before balance")
            << QStringList{} << 0 << 2 << 50 << "tap 7 10 1" << QStringList{} << 0 << noMore;
        QTest::newRow("balance before cap") << QStringList{"tap 123 1000 3"} << 5 << 1 << 30 << "tap 123 10 3"
                                            << QStringList{"123=1000"} << 5 << noFunds;

        // Each wheel's cap, reached and passed by one chip.
        QTest::newRow("single reaches 10000") << QStringList{"tap 4 9990 1"} << 100 << 0 << 0 << "tap 4 10 1"
                                              << QStringList{"#4=10000"} << 90 << "";
        QTest::newRow("single passes 10000") << QStringList{"tap 4 9991 1"} << 100 << 0 << 0 << "tap 4 10 1"
                                             << QStringList{"#4=9991"} << 100 << "";
        QTest::newRow("double reaches 5000") << QStringList{"tap 42 4990 2"} << 100 << 0 << 0 << "tap 42 10 2"
                                             << QStringList{"42=5000"} << 90 << "";
        QTest::newRow("double passes 5000") << QStringList{"tap 42 4990 2"} << 100 << 0 << 0 << "tap 42 20 2"
                                            << QStringList{"42=4990"} << 100 << "";
        QTest::newRow("triple reaches 1000") << QStringList{"tap 420 998 3"} << 100 << 0 << 0 << "tap 420 2 3"
                                             << QStringList{"420=1000"} << 98 << "";
        QTest::newRow("triple at 1000") << QStringList{"tap 420 1000 3"} << 100 << 0 << 0 << "tap 420 2 3"
                                        << QStringList{"420=1000"} << 100 << "";
        QTest::newRow("another wheel has the single cap")
            << QStringList{"tap 4 9000 9"} << 2000 << 0 << 0 << "tap 4 1000 9" << QStringList{"4=10000"}
            << 1000 << "";
        // A number without points is held to its cap as well, and no chip pays points back.
        QTest::newRow("a new number above its cap")
            << QStringList{} << INT_MAX << 0 << 0 << "tap 421 1001 3" << QStringList{} << INT_MAX << "";
        QTest::newRow("a chip of no points")
            << QStringList{} << 100 << 0 << 0 << "tap 421 0 3" << QStringList{} << 100 << "";
        QTest::newRow("a chip below zero")
            << QStringList{} << 100 << 0 << 0 << "tap 421 -5 3" << QStringList{} << 100 << "";
        // A tap adds to the first entry of its number, a block's one included.
        QTest::newRow("a tap adds to a block entry")
            << QStringList{"tcol 3 10 100"} << 100 << 0 << 0 << "tap 113 5 3"
            << (numbers(103, 10, 1, 3, 10, "100") + numbers(113, 10, 1, 3, 15, "100") +
                numbers(123, 10, 8, 3, 10, "100"))
            << 95 << "";
    }
    void singleTaps() { runBookRow(); }

    // The three kinds keep their numbers apart, and in their own form up to the request body.
    void intAndTextIds() {
        Stage s;
        TripleChanceController& c = *s.controller;
        s.profile().setBalance(Points::integer(100));
        c.singleAddBet(5, 2, 1, s.context());
        c.singleAddBet(QStringLiteral("05"), 2, 2, s.context());
        c.singleAddBet(QStringLiteral("005"), 2, 3, s.context());
        c.singleAddBet(5, 10, 1, s.context());
        QCOMPARE(bookOf(c.betList()), (QStringList{"#5=12", "05=2", "005=2"}));
        QCOMPARE(c.betList()[0].toJson(), QByteArray(R"({"game_id":5,"amount":12,"wheel_no":1})"));
        QCOMPARE(c.betList()[1].toJson(), QByteArray(R"({"game_id":"05","amount":2,"wheel_no":2})"));
        c.tripleRowAddBets(0, 1, "000", s.context());
        QCOMPARE(c.betList()[3].toJson(),
                 QByteArray(R"({"game_id":"000","amount":1,"wheel_no":3,"cat_id":"000"})"));
        QCOMPARE(s.profile().balance().toDouble(), 74.0);
        checkTotals(c);
    }

    // Ten numbers at once: all are cap-tested before any is added.
    void lineBets_data() {
        bookColumns();
        QTest::newRow("two-digit column 3")
            << QStringList{} << 1000 << 0 << 0 << "dcol 3 10" << numbers(3, 10, 10, 2, 10) << 900 << "";
        QTest::newRow("two-digit column over the balance")
            << QStringList{} << 95 << 0 << 0 << "dcol 3 10" << QStringList{} << 95 << "INSUFFICIENT BALANCE";
        QTest::newRow("two-digit row 4 with 43 near its cap")
            << QStringList{"tap 43 4995 2"} << 1000 << 0 << 0 << "drow 4 10" << QStringList{"43=4995"} << 1000
            << "";
        QTest::newRow("two-digit row 4 reaching the cap")
            << QStringList{"tap 43 4990 2"} << 1000 << 0 << 0 << "drow 4 10"
            << (QStringList{"43=5000"} + numbers(40, 1, 3, 2, 10) + numbers(44, 1, 6, 2, 10)) << 900 << "";
        QTest::newRow("two-digit row after closing")
            << QStringList{} << 1000 << 1 << 5 << "drow 4 10" << QStringList{} << 1000 << "NO MORE PLAY";
        QTest::newRow("three-digit column 2 of 300") << QStringList{} << 1000 << 0 << 0 << "tcol 2 10 300"
                                                     << numbers(302, 10, 10, 3, 10, "300") << 900 << "";
        QTest::newRow("three-digit row 4 of 700") << QStringList{} << 1000 << 0 << 0 << "trow 4 10 700"
                                                  << numbers(740, 1, 10, 3, 10, "700") << 900 << "";
        QTest::newRow("three-digit row with 743 near its cap in the block")
            << QStringList{"tcol 3 995 700"} << 1000 << 0 << 0 << "trow 4 10 700"
            << numbers(703, 10, 10, 3, 995, "700") << 1000 << "";
        QTest::newRow("three-digit row with 743 near its cap by taps")
            << QStringList{"tap 743 995 3"} << 1000 << 0 << 0 << "trow 4 10 700"
            << (QStringList{"743=995"} + numbers(740, 1, 10, 3, 10, "700")) << 900 << "";
        QTest::newRow("the same row twice in a block")
            << QStringList{"trow 4 10 700"} << 1000 << 0 << 0 << "trow 4 10 700"
            << numbers(740, 1, 10, 3, 20, "700") << 900 << "";
        QTest::newRow("column 10") << QStringList{} << 1000 << 0 << 0 << "dcol 10 10" << QStringList{} << 1000
                                   << "";
        QTest::newRow("a label that is no block")
            << QStringList{} << 1000 << 0 << 0 << "trow 4 10 050" << QStringList{} << 1000 << "";
        // Even a chip past every cap costs no more than 64 bits hold, and is refused.
        QTest::newRow("a chip past every cap")
            << QStringList{} << INT_MAX << 0 << 0 << QString("dcol 1 %1").arg(INT_MAX) << QStringList{}
            << INT_MAX << "INSUFFICIENT BALANCE";
    }
    void lineBets() { runBookRow(); }

    // DOUBLE UP doubles only the entries that stay within their caps; CLEAR gives all back.
    void doubleAndClear_data() {
        bookColumns();
        QTest::newRow("double skips 600 on a triple")
            << QStringList{"tap 123 600 3", "tap 05 100 2"} << 1000 << 0 << 0 << "double"
            << QStringList{"123=600", "05=200"} << 900 << "";
        QTest::newRow("double at each cap")
            << QStringList{"tap 1 5000 1",  "tap 2 5001 1",  "tap 11 2500 2",
                           "tap 12 2501 2", "tap 111 500 3", "tap 112 501 3"}
            << 10000 << 0 << 0 << "double"
            << QStringList{"#1=10000", "#2=5001", "11=5000", "12=2501", "111=1000", "112=501"} << 2000 << "";
        QTest::newRow("double an empty book")
            << QStringList{} << 10 << 0 << 0 << "double" << QStringList{} << 10 << "";
        QTest::newRow("double over the balance")
            << QStringList{"tap 05 100 2", "tap 06 100 2"} << 199 << 0 << 0 << "double"
            << QStringList{"05=100", "06=100"} << 199 << "INSUFFICIENT BALANCE";
        QTest::newRow("double after closing") << QStringList{"tap 05 100 2"} << 1000 << 2 << 30 << "double"
                                              << QStringList{"05=100"} << 1000 << "NO MORE PLAY";
        QTest::newRow("clear gives 80 back") << QStringList{"tap 1 10 1", "tap 01 20 2", "tap 001 50 3"} << 20
                                             << 0 << 0 << "clear" << QStringList{} << 100 << "";
        QTest::newRow("clear after closing") << QStringList{"tap 1 10 1"} << 20 << 1 << 10 << "clear"
                                             << QStringList{"#1=10"} << 20 << "NO MORE PLAY";
        // CLEAR drops the picks with the book: the next pick has nothing to take back.
        QTest::newRow("a pick after clear") << QStringList{"rand2 5 10 ~0", "clear"} << 100 << 0 << 0
                                            << "rand2 5 10 ~50" << numbers(50, 1, 5, 2, 10) << 50 << "";
    }
    void doubleAndClear() { runBookRow(); }

    // CLEAR leaves the random-pick marks, the chip and the block on show.
    void clearKeepsChoices() {
        Stage s;
        TripleChanceController& c = *s.controller;
        s.profile().setBalance(Points::integer(1000));
        c.selectChips(3, 20);
        c.updateGrid(300, 3);
        c.setRenD(2);
        c.setRenT(4);
        c.randomDoubleBets(5, 20, s.context());
        c.randomTripleBets(5, 20, "300", s.context());
        QCOMPARE(c.randomDoublePicks().size(), 5);
        QCOMPARE(c.randomTriplePicks().size(), 5);
        c.clearAllBet(s.context());
        QVERIFY(c.betList().isEmpty() && c.randomDoublePicks().isEmpty() && c.randomTriplePicks().isEmpty());
        QCOMPARE(s.profile().balance().toDouble(), 1000.0);
        QCOMPARE(c.renD(), 2);
        QCOMPARE(c.renT(), 4);
        QCOMPARE(c.chipAmount(), 20);
        QCOMPARE(c.blockStart(), 300);
        checkTotals(c);
    }

    // Random picks take the previous pick back first (the two-digit one, or the same block's),
    // and a cap refusal comes after that.
    void randomPicks_data() {
        bookColumns();
        QTest::newRow("five two-digit picks")
            << QStringList{} << 100 << 0 << 0 << "rand2 5 10 ~0" << numbers(0, 1, 5, 2, 10) << 50 << "";
        QTest::newRow("99 can be picked")
            << QStringList{} << 100 << 0 << 0 << "rand2 1 10 ~99" << QStringList{"99=10"} << 90 << "";
        QTest::newRow("more picks than numbers")
            << QStringList{} << 1000 << 0 << 0 << "rand2 200 1 ~0" << numbers(0, 1, 100, 2, 1) << 900 << "";
        QTest::newRow("five, then ten elsewhere")
            << QStringList{"rand2 5 10 ~0"} << 100 << 0 << 0 << "rand2 10 10 ~50" << numbers(50, 1, 10, 2, 10)
            << 50 << "";
        QTest::newRow("the same five again") << QStringList{"rand2 5 10 ~20"} << 100 << 0 << 0
                                             << "rand2 5 10 ~0" << numbers(20, 1, 5, 2, 10) << 100 << "";
        QTest::newRow("a tapped stake stays")
            << QStringList{"tap 02 5 2", "rand2 5 10 ~0"} << 100 << 0 << 0 << "rand2 5 10 ~50"
            << (QStringList{"02=5"} + numbers(50, 1, 5, 2, 10)) << 100 << "";
        QTest::newRow("a cap refusal after the undo")
            << QStringList{"tap 51 4995 2", "rand2 5 10 ~0"} << 100 << 0 << 0 << "rand2 5 10 ~50"
            << QStringList{"51=4995"} << 150 << "";
        QTest::newRow("the balance refuses before the undo")
            << QStringList{"rand2 5 10 ~0"} << 90 << 0 << 0 << "rand2 10 10 ~50" << numbers(0, 1, 5, 2, 10)
            << 90 << "INSUFFICIENT BALANCE";
        QTest::newRow("no pick after closing")
            << QStringList{"rand2 5 10 ~0"} << 100 << 1 << 3 << "rand2 5 10 ~50" << numbers(0, 1, 5, 2, 10)
            << 100 << "NO MORE PLAY";
        QTest::newRow("five in block 100") << QStringList{} << 100 << 0 << 0 << "rand3 5 10 100 ~0"
                                           << numbers(100, 1, 5, 3, 10, "100") << 50 << "";
        QTest::newRow("another block's pick stays")
            << QStringList{"rand3 5 10 100 ~0", "rand3 5 10 200 ~0"} << 100 << 0 << 0 << "rand3 5 10 100 ~10"
            << (numbers(200, 1, 5, 3, 10, "200") + numbers(110, 1, 5, 3, 10, "100")) << 100 << "";
        QTest::newRow("a block's cap refusal after its undo")
            << QStringList{"tcol 0 995 100", "rand3 5 10 100 ~1", "rand3 5 10 200 ~0"} << 100 << 0 << 0
            << "rand3 5 10 100 ~10"
            << (numbers(100, 10, 10, 3, 995, "100") + numbers(200, 1, 5, 3, 10, "200")) << 150 << "";
        QTest::newRow("tapped triples are another entry")
            << QStringList{"tap 110 995 3"} << 100 << 0 << 0 << "rand3 5 10 100 ~10"
            << (QStringList{"110=995"} + numbers(110, 1, 5, 3, 10, "100")) << 50 << "";
        QTest::newRow("a label that is no block")
            << QStringList{} << 100 << 0 << 0 << "rand3 5 10 150 ~0" << QStringList{} << 100 << "";
    }
    void randomPicks() { runBookRow(); }

    // What the pick records hold: the last two-digit pick, and the last pick of each block.
    void pickRecords() {
        Stage s;
        TripleChanceController& c = *s.controller;
        s.profile().setBalance(Points::integer(1000));
        run(s, "rand2 5 10 ~0");
        run(s, "rand2 10 10 ~50");
        QCOMPARE(bookOf(c.randomDoublePicks()), numbers(50, 1, 10, 2, 10));
        run(s, "rand3 2 10 100 ~0");
        run(s, "rand3 3 20 400 ~0");
        run(s, "rand3 2 30 100 ~5");
        QCOMPARE(bookOf(c.randomTriplePicks()),
                 numbers(400, 1, 3, 3, 20, "400") + numbers(105, 1, 2, 3, 30, "100"));
        // The two-digit pool stays shuffled, a block's pool is made afresh for each pick.
        QCOMPARE(c.doubleNumberPool().mid(0, 10),
                 QStringList({"50", "51", "52", "53", "54", "55", "56", "57", "58", "59"}));
        checkTotals(c);
    }

    // The pool of the default generator: distinct numbers, the count asked for.
    void defaultPicksAreDistinct() {
        Stage s;
        TripleChanceController& c = *s.controller;
        const QStringList two = c.getDoubleRandomBets(75);
        QCOMPARE(QSet<QString>(two.begin(), two.end()).size(), 75);
        const QStringList three = c.getTripleRandomBets(100, "900");
        QCOMPARE(QSet<QString>(three.begin(), three.end()).size(), 100);
        for (const QString& n : three)
            QVERIFY(n.size() == 3 && n.startsWith('9'));
        QVERIFY(c.getTripleRandomBets(5, "901").isEmpty());
    }

    // Each message is cleared 2 s after it was shown, by its own timer.
    void messageClearsAfterTwoSeconds() {
        Stage s;
        TripleChanceController& c = *s.controller;
        s.profile().setBalance(Points::integer(0));
        c.singleAddBet(1, 2, 1, s.context());
        QCOMPARE(c.message(), QString("INSUFFICIENT BALANCE"));
        vg::test::advance(s.manual, 1s, 100ms);
        c.setData(5, 1);
        c.singleAddBet(1, 2, 1, s.context());
        QCOMPARE(c.message(), QString("NO MORE PLAY"));
        vg::test::advance(s.manual, 900ms, 100ms);
        QCOMPARE(c.message(), QString("NO MORE PLAY"));
        // The first timer clears the second message.
        vg::test::advance(s.manual, 100ms, 100ms);
        QCOMPARE(c.message(), QString());
        // Once the second timer has run too, a message stays its full 2 s.
        vg::test::advance(s.manual, 1s, 100ms);
        c.setMessage("PLACE YOUR CHIPS");
        vg::test::advance(s.manual, 1900ms, 100ms);
        QCOMPARE(c.message(), QString("PLACE YOUR CHIPS"));
        vg::test::advance(s.manual, 100ms, 100ms);
        QCOMPARE(c.message(), QString());
    }

    void nextDrawTime_data() {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("label");
        QTest::newRow("evening") << QTime(21, 4, 30) << 45 << "09:05 PM";
        QTest::newRow("morning") << QTime(9, 0, 0) << 120 << "09:02 AM";
        QTest::newRow("noon") << QTime(11, 59, 40) << 10 << "12:00 PM";
        QTest::newRow("one in the afternoon") << QTime(12, 59, 55) << 0 << "01:00 PM";
        QTest::newRow("midnight") << QTime(23, 59, 50) << 0 << "12:00 AM";
        QTest::newRow("past midnight") << QTime(0, 30, 0) << 0 << "12:30 AM";
    }
    void nextDrawTime() {
        QFETCH(QTime, now);
        QFETCH(int, seconds);
        Stage s;
        s.clock.set(QDateTime(QDate(2024, 5, 1), now));
        s.controller->setData(seconds, 1);
        QTEST(s.controller->nextDrawTimeFormatted(), "label");
    }

    void jackpotBadges_data() {
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<QString>("badge"); // empty: none
        QTest::newRow("2") << 2 << "assets/jackpot/2x.png";
        QTest::newRow("10") << 10 << "assets/jackpot/10x.png";
        QTest::newRow("1") << 1 << "";
        QTest::newRow("11") << 11 << "";
        QTest::newRow("0") << 0 << "";
    }
    void jackpotBadges() {
        QFETCH(int, multiplier);
        QFETCH(QString, badge);
        TripleChanceController c;
        const std::optional<QString> got = c.getJackpotForIndex(multiplier);
        QCOMPARE(got.value_or(QString()), badge);
        QCOMPARE(got.has_value(), !badge.isEmpty());
    }

    // The block on show: chosen by its button, or moved to the block of a winning number.
    void blockOnShow_data() {
        QTest::addColumn<int>("startBlock"); // index shown first
        QTest::addColumn<int>("winning");    // -1: a block button instead, index 5
        QTest::addColumn<int>("blockStart");
        QTest::addColumn<int>("blockIndex");
        QTest::addColumn<bool>("notified");
        QTest::newRow("button 500") << 0 << -1 << 500 << 5 << true;
        QTest::newRow("347 from block 000") << 0 << 347 << 300 << 3 << true;
        QTest::newRow("347 from block 300") << 3 << 347 << 300 << 3 << false;
        QTest::newRow("999") << 0 << 999 << 900 << 9 << true;
        QTest::newRow("100 from block 900") << 9 << 100 << 100 << 1 << true;
        QTest::newRow("0 from block 200") << 2 << 0 << 0 << 0 << true;
        QTest::newRow("1000 is in no block") << 2 << 1000 << 200 << 2 << false;
    }
    void blockOnShow() {
        QFETCH(int, startBlock);
        QFETCH(int, winning);
        TripleChanceController c;
        c.updateGrid(startBlock * 100, startBlock);
        QSignalSpy changed(&c, &Observable::changed);
        if (winning < 0)
            c.updateGrid(500, 5);
        else
            c.autoScrollToWinningNumber(winning);
        QTEST(c.blockStart(), "blockStart");
        QTEST(c.blockIndex(), "blockIndex");
        QTEST(changed.count() > 0, "notified");
        QCOMPARE(c.blockCells().size(), 100);
        QCOMPARE(c.blockCells().first(), c.blockStart());
        QCOMPARE(c.blockCells().last(), c.blockStart() + 99);
    }
};

QTEST_MAIN(TcBookTest)
#include "test_tc_book.moc"
