/*
 * Runs three betting boards against one real controller on a staged page with a hand-driven clock.
 * Input goes in as mouse clicks on the boards or as direct controller calls. Results are read back
 * from the controller's bet list and block start, from what a board says a cell looks like, or
 * from counted paints. The stage and boards are built afresh for each data row, so no bet, win or
 * chosen block carries over. Wheel numbers 1, 2 and 3 stand for the single, double and triple
 * board throughout.
 */
#include "common/async_test.h"
#include "common/card_game_stage.h"
#include "common/page_paints.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/widgets/triple_chance_grids.h"
#include "games/triple_chance/widgets/triple_chance_panels.h"
#include "platform/fonts.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace vg;
using triple_chance::BetGrid;

namespace vg::test {
// Tells the generic card game stage which controller, result model and route to use. This game
// lists no printers, so choosing one is an empty step, while the result model is provided in the
// root scope.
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

using Stage = test::CardGameStage<test::TripleChanceGame>;

// The "game_id" of an entry as the tables write it: "#7" for the integer 7, "07" for the text.
QString idText(const JsonMap& entry) {
    // The JSON type is kept visible on purpose: the single board books integers and the others
    // text, so 7 and "07" are different bets and a mix-up has to fail the comparison.
    const QJsonValue id = entry.value("game_id").json();
    return id.isString() ? id.toString() : "#" + QString::number(id.toInteger());
}

} // namespace

// The number boards on the visit's controller: what a cell shows, what each tap asks of the
// controller, and the triple board following the winning block.
class TestTcGrids : public QObject {
    Q_OBJECT

    std::unique_ptr<Stage> s;
    // These are borrowed pointers, valid only between init and cleanup. The boards are created
    // with the stage's page and are not deleted here.
    BetGrid* single = nullptr;
    BetGrid* doubles = nullptr;
    BetGrid* triple = nullptr;

    BetGrid* board(int wheel) const { return wheel == 1 ? single : wheel == 2 ? doubles : triple; }
    TripleChanceController& c() { return *s->controller; }
    // The rectangle is in the widget's own coordinates, and its centre is rounded to a whole pixel
    // for the click.
    void tap(QWidget* w, const QRectF& r) { QTest::mouseClick(w, Qt::LeftButton, {}, r.center().toPoint()); }
    // A zero-length step comes first, then the requested time, so advance(0) is enough to let the
    // work waiting for the next frame run.
    void advance(int ms) {
        s->manual.advance(std::chrono::milliseconds(0));
        test::advance(s->manual, std::chrono::milliseconds(ms));
    }

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void init() {
        s = std::make_unique<Stage>();
        s->profile().setBalance(Points::integer(100000));
        // The metrics are set before the boards are built, and the placement below relies on the
        // sizes the boards then have.
        updateScreenMetrics(1920, 1080);
        single = new SingleBetGrid(s->controller, s->page);
        doubles = new DoubleBetGrid(s->controller, s->page);
        triple = new TripleBetGrid(s->controller, s->page);
        // The single board lies on top, with the double and triple boards side by side below it.
        // Without overlap, a repaint of one board cannot drag in another and spoil the paint
        // counts.
        doubles->move(0, single->height());
        triple->move(doubles->width(), single->height());
        for (QWidget* w :
             {static_cast<QWidget*>(single), static_cast<QWidget*>(doubles), static_cast<QWidget*>(triple)})
            w->show();
    }
    void cleanup() {
        // The pointers are cleared before the stage goes, so none is left dangling between tests.
        single = doubles = triple = nullptr;
        s.reset();
    }

    // What one cell shows after a bet or a draw.
    void cellLooks_data() {
        QTest::addColumn<int>("betWheel");
        QTest::addColumn<QString>("betId"); // empty: no bet
        QTest::addColumn<QString>("win");   // "wheel:number", empty: none
        QTest::addColumn<bool>("showTime");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("wins");
        const QString bet = "assets/triple_chance/bet_bg.png", win = "assets/triple_chance/win_img.png";
        QTest::newRow("a single bet on 7 marks single 7") << 1 << "7"
                                                          << "" << false << 1 << 7 << bet << "2" << false;
        // The id is text on wheel 2, so single 7 must stay unmarked although the number is equal;
        // the next row checks where the bet does show.
        QTest::newRow("a bet on 07 does not mark single 7") << 2 << "07"
                                                            << "" << false << 1 << 7 << ""
                                                            << "" << false;
        QTest::newRow("it marks double 07") << 2 << "07"
                                            << "" << false << 2 << 7 << bet << "2" << false;
        // The win is matched by value, not by spelling: "5" has no leading zero and still lights
        // cell 5 of the double board.
        QTest::newRow("a win given as 5 lights double 05") << 0 << ""
                                                           << "2:5" << true << 2 << 5 << win << "" << true;
        // Cell 47 of block 300 is number 347. While the result is shown, the win picture replaces
        // the bet picture but the stake of 2 stays.
        QTest::newRow("a winning bet while shown") << 3 << "347"
                                                   << "3:347" << true << 3 << 47 << win << "2" << true;
        QTest::newRow("after the show: the stake's picture")
            << 1 << "4"
            << "1:4" << false << 1 << 4 << bet << "2" << true;
        QTest::newRow("single win read as a number") << 0 << ""
                                                     << "1:07" << true << 1 << 7 << win << "" << true;
        // Cell 0 is checked because a failed text-to-number conversion commonly yields 0, which
        // must not light that cell.
        QTest::newRow("a single win that is no number") << 0 << ""
                                                        << "1:x" << true << 1 << 0 << ""
                                                        << "" << false;
    }
    void cellLooks() {
        QFETCH(int, betWheel);
        QFETCH(QString, betId);
        QFETCH(QString, win);
        QFETCH(bool, showTime);
        QFETCH(int, wheel);
        QFETCH(int, cell);
        QFETCH(QString, picture);
        QFETCH(QString, amount);
        QFETCH(bool, wins);
        // The triple board shows one block of a hundred at a time, so block 300 has to be on show
        // for cell 47 to mean 347.
        if (betWheel == 3)
            c().updateGrid(300, 3);
        // Wheel 1 gets its id as an integer and the others as text, which keeps the leading zero
        // of "07". The stake is 2 in each row that bets.
        if (!betId.isEmpty())
            c().singleAddBet(betWheel == 1 ? JsonMapValue(betId.toInt()) : JsonMapValue(betId), 2, betWheel,
                             s->context());
        if (!win.isEmpty()) {
            // "2:5" splits into wheel 2 and number "5". The number is handed over as text, so "x"
            // reaches the controller unconverted.
            const QStringList w = win.split(':');
            const int onWheel = w[0].toInt();
            if (onWheel == 1)
                c().setWin1stNumber(w[1]);
            else if (onWheel == 2)
                c().setWin2ndNumber(w[1]);
            else
                c().setWin3rdNumber(w[1]);
        }
        c().setResultShowTime(showTime);
        const triple_chance::CellLook look = board(wheel)->cellLook(cell);
        QCOMPARE(look.picture, picture);
        // An absent amount is compared as an empty string, so the table's empty column covers
        // both.
        QCOMPARE(look.amount.value_or(QString()), amount);
        QCOMPARE(look.wins, wins);
    }

    // The cell colours: alternating on the single board, a checkerboard on the others.
    void cellColours() {
        const QList<QColor>& colours = c().cellColors();
        QCOMPARE(single->cellLook(3).colour, colours[1]);
        QCOMPARE(doubles->cellLook(0).colour, colours[0]);
        QCOMPARE(doubles->cellLook(1).colour, colours[1]);
        // Ten cells make a row, so cell 10 is row 1, column 0: the sum is odd and gives colour 1.
        // Cell 11 has sum 2 and gives colour 0 again.
        QCOMPARE(doubles->cellLook(10).colour, colours[1]);
        QCOMPARE(doubles->cellLook(11).colour, colours[0]);
        QCOMPARE(triple->cellLook(0).label, QString("000"));
        c().updateGrid(700, 7);
        QCOMPARE(triple->cellLook(99).label, QString("799"));
    }

    // Each tap turns into the controller's operation with the chosen chip: the book's first
    // entry and size afterwards.
    void taps_data() {
        QTest::addColumn<int>("wheel");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("firstEntry");
        QTest::addColumn<int>("entries");
        QTest::newRow("single cell 7") << 1 << "cell" << 7 << "#7=5" << 1;
        QTest::newRow("double cell 42") << 2 << "cell" << 42 << "42=5" << 1;
        QTest::newRow("double row 3") << 2 << "row" << 3 << "30=5" << 10;
        QTest::newRow("double column 4") << 2 << "column" << 4 << "04=5" << 10;
        // The index is the button's position, not the number of picks: position 1 books 10 numbers
        // here, and position 0 on the triple board books 5. The picks are random, so no first
        // entry is expected.
        QTest::newRow("double random 10") << 2 << "random" << 1 << "" << 10;
        QTest::newRow("triple cell in block 300") << 3 << "cell" << 47 << "347=5" << 1;
        // Row 2 of block 300 starts at 300 + 2 * 10 = 320, while column 9 starts at 309 and goes
        // on in steps of ten.
        QTest::newRow("triple row 2 in block 300") << 3 << "row" << 2 << "320=5" << 10;
        QTest::newRow("triple column 9 in block 300") << 3 << "column" << 9 << "309=5" << 10;
        QTest::newRow("triple random 5 in block 300") << 3 << "random" << 0 << "" << 5;
    }
    void taps() {
        QFETCH(int, wheel);
        QFETCH(QString, what);
        QFETCH(int, index);
        QFETCH(QString, firstEntry);
        QFETCH(int, entries);
        c().selectChips(1, 5);
        // The block is chosen for every row, though only the triple board's expected numbers
        // depend on it.
        tap(triple, triple->blockButtonRect(3));
        QCOMPARE(c().blockStart(), 300);
        BetGrid* b = board(wheel);
        const QRectF r = what == "cell"     ? b->cellRect(index)
                         : what == "row"    ? b->rowButtonRect(index)
                         : what == "column" ? b->columnButtonRect(index)
                                            : b->randomButtonRect(index);
        // An empty rectangle would still have a centre to click, so a missing button is caught
        // here and not as a puzzling bet count.
        QVERIFY(!r.isEmpty());
        tap(b, r);
        QCOMPARE(c().betList().size(), entries);
        if (!firstEntry.isEmpty()) {
            const JsonMap& e = c().betList().first();
            QCOMPARE(idText(e) + "=" + QString::number(e.value("amount").json().toInteger()), firstEntry);
            QCOMPARE(int(e.value("wheel_no").json().toInteger()), wheel);
        }
        // Rows, columns and random picks on the triple board also carry their block as text;
        // single cells are left out of this check.
        if (wheel == 3 && what != "cell")
            QCOMPARE(c().betList().first().value("cat_id").json().toString(), QString("300"));
        if (what == "random") {
            QVERIFY(b->randomMarked(index));
            QVERIFY(!b->randomMarked(index + 1));
        }
    }

    // A random pick's mark on the triple board shows only while its block is on show.
    void tripleRandomMarkFollowsItsBlock() {
        tap(triple, triple->randomButtonRect(2));
        QVERIFY(triple->randomMarked(2));
        tap(triple, triple->blockButtonRect(6));
        QCOMPARE(c().blockStart(), 600);
        QVERIFY(!triple->randomMarked(2));
        // Going back to block 000, where the pick was made, brings the mark back: changing block
        // hides it without erasing it.
        tap(triple, triple->blockButtonRect(0));
        QVERIFY(triple->randomMarked(2));
    }

    // After a draw the triple board returns to the winning block at the next frame.
    void followsTheWinningBlock_data() {
        QTest::addColumn<QString>("win");
        QTest::addColumn<bool>("showTime");
        QTest::addColumn<int>("chosenBlock");
        QTest::addColumn<int>("shownBlock");
        QTest::newRow("347 while shown, block 100 chosen") << "347" << true << 1 << 300;
        // "042" is worth 42 and lies in block 000, so the board leaves 500. A value of exactly 0
        // lies there too but moves nothing, as the rows below show.
        QTest::newRow("042 brings block 000") << "042" << true << 5 << 0;
        QTest::newRow("1 brings block 000") << "1" << true << 9 << 0;
        QTest::newRow("0 never moves") << "0" << true << 4 << 400;
        QTest::newRow("000 never moves") << "000" << true << 4 << 400;
        QTest::newRow("not a number") << "abc" << true << 4 << 400;
        QTest::newRow("after the show") << "347" << false << 1 << 100;
    }
    void followsTheWinningBlock() {
        QFETCH(QString, win);
        QFETCH(bool, showTime);
        QFETCH(int, chosenBlock);
        QFETCH(int, shownBlock);
        c().setWin3rdNumber(win);
        c().setResultShowTime(showTime);
        // The draw's own move is let through first, so the tap below really leaves the winning
        // block and the second advance tests the return.
        advance(0);
        tap(triple, triple->blockButtonRect(chosenBlock));
        // The tap takes effect at once; only the return waits for the frame.
        QCOMPARE(c().blockStart(), chosenBlock * 100);
        advance(0);
        QCOMPARE(c().blockStart(), shownBlock);
    }

    // A refused tap (betting closed) leaves the board as it was and paints nothing.
    void refusedTapsRepaintNothing() {
        c().setData(5, 1); // past the betting window
        // Paints still pending from the data change are flushed before counting starts, or they
        // would be blamed on the tap.
        QCoreApplication::processEvents();
        test::PagePaints paints(s->page);
        tap(doubles, doubles->cellRect(12));
        QCoreApplication::processEvents();
        QVERIFY(c().betList().isEmpty());
        QCOMPARE(paints.count(doubles), 0);
        QCOMPARE(paints.count(single), 0);
    }

    // A bet repaints the board that shows it; a tick repaints no board.
    void onlyTheBoardThatChangedRepaints_data() {
        QTest::addColumn<int>("wheel");
        QTest::newRow("single") << 1;
        QTest::newRow("double") << 2;
        QTest::newRow("triple") << 3;
    }
    void onlyTheBoardThatChangedRepaints() {
        QFETCH(int, wheel);
        c().setData(60, 1);
        QCoreApplication::processEvents();
        test::PagePaints paints(s->page);
        // Going from 60 to 59 is the tick; the first value and its repaints were dealt with before
        // the counter existed.
        c().setData(59, 1);
        QCoreApplication::processEvents();
        for (int w = 1; w <= 3; ++w)
            QCOMPARE(paints.count(board(w)), 0);
        tap(board(wheel), board(wheel)->cellRect(3));
        QCoreApplication::processEvents();
        // Compares two truths, so the tapped board must have painted and the other two must not
        // have.
        for (int w = 1; w <= 3; ++w)
            QCOMPARE(paints.count(board(w)) > 0, w == wheel);
    }

    // A veiled button takes its tap and does nothing.
    void veiledButton() {
        int taps = 0;
        GreenBtnWidget button(
            "BET", [&] { ++taps; }, s->page);
        button.show();
        button.setVeiled(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 0);
        button.setVeiled(false);
        // The same click now counts, which proves that the veil, and not a missed button, held
        // back the first one.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    // The chip bar chooses the tapped chip and its value.
    void chipBar() {
        TripleChanceChipBar bar(s->controller, s->page);
        bar.show();
        QCOMPARE(bar.chipCount(), c().chips().size());
        tap(&bar, bar.chipRect(4));
        QCOMPARE(c().selectedChipIndex(), 4);
        // Index and amount must change together, since later bets are staked with the amount.
        QCOMPARE(c().chipAmount(), c().chips().at(4).value);
    }

    // The strip slides 4000 px in 8 s: at half way the row stands 2000 px to the left.
    void stripHalfWay() {
        SlidingTripleContainerList strip(s->page);
        QCOMPARE(strip.images().size(), 9);
        QCOMPARE(strip.images().first(), QString("assets/jackpot/2x.png"));
        QCOMPARE(strip.images().last(), QString("assets/jackpot/10x.png"));
        // The argument is the elapsed share of the slide, not a time: 0.5 * 4000 = 2000, negative
        // because the row moves left.
        QCOMPARE(MultiplierStrip::rowOffset(0.5), -2000.0);
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestTcGrids)
#include "test_tc_grids.moc"
