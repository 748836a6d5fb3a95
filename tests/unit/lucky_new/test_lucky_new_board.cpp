/*
 * Plays taps, row bets, random picks and timer ticks on a Lucky Card New board and checks bets,
 * logs, totals, flags and balance after them. The tests call the controller directly on a stage
 * with a manual clock, and a scripted random source makes the picks repeatable. Card bets and the
 * repeat log are separate state: clearing the board leaves the log, from which REPEAT later
 * rebuilds the bets. The last tests cover the win pop-up's sizes and leaving the game without a
 * connection.
 */
#include "common/async_test.h"
#include "framework/async.h"
#include "lucky_new_fixture.h"

#include "games/common/round/result_loader.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace vg;
using vg::test::LuckyNewStage;
using vg::test::pairsOf;

using Bets = QList<QPair<int, int>>;

namespace {

const QString kTicTic = "assets/sound/tic_tic.mp3";
const QString kNoMoreBet = "assets/sound/no_more_bet.mp3";
const QString kMusicOne = "assets/sound/musicOne.mp3";

// Turns a card id into its place on the board, which differs from the id: card 9 is at 0 and card
// 1 at 8. An id not on the board gives -1.
int positionOf(const LuckyCardNewController& c, int gameId) {
    return int(c.tables().cardIds.indexOf(gameId));
}

// A random source that gives `draws` in order, then counts on from 0.
LuckyCardNewController::RandomSource sequence(QList<int> draws) {
    // The counter sits behind a shared pointer so that copies of the source go on with one
    // sequence instead of each starting over.
    auto state = std::make_shared<QPair<QList<int>, int>>(std::move(draws), 0);
    return [state](int bound) {
        const int i = state->second++;
        // Scripted draws are returned as they are, without regard to the bound. After {11, 10} the
        // third call gives 0, the fourth 1, and so on modulo the bound, so a picker that looks for
        // unused positions always comes to an end.
        return i < state->first.size() ? state->first[i] : (i - int(state->first.size())) % bound;
    };
}

// An entry without a whole-number index shows up as -1, so it fails the comparison instead of
// passing for position 0.
QList<int> logIndexes(const LuckyCardNewController& c) {
    QList<int> out;
    for (const JsonMap& e : c.betLog())
        out.append(int(e.value("index").json().toInteger(-1)));
    return out;
}

} // namespace

// The Lucky Card New board: chips and badges, REPEAT and RANDOM PICKS, the repeat log's
// lifetime, and the round's tick table.
class LuckyNewBoardTest : public QObject {
    Q_OBJECT

private slots:
    void firstChipIsOne() {
        LuckyNewStage s;
        s.profile().setBalance(Points::integer(100));
        LuckyCardNewController& c = *s.controller;
        QCOMPARE(c.chipIndex(), 0);
        QCOMPARE(c.chipValue(), 1);
        c.luckyAddBet(9, c.chipValue(), 0, s.context());
        QCOMPARE(pairsOf(c.cardBets()), (Bets{{9, 1}}));
        QCOMPARE(s.profile().balance().toDouble(), 99.0);
    }

    void jackpotBadges_data() {
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<QString>("badge"); // empty: none
        QTest::newRow("2") << 2 << "assets/lucky_new/1.png";
        QTest::newRow("5") << 5 << "assets/lucky_new/4.png";
        QTest::newRow("10") << 10 << "assets/lucky_new/9.png";
        QTest::newRow("1") << 1 << "";
        QTest::newRow("11") << 11 << "";
        QTest::newRow("0") << 0 << "";
    }
    void jackpotBadges() {
        QFETCH(int, multiplier);
        QFETCH(QString, badge);
        LuckyNewStage s;
        // The badge picture's number is one below the multiplier: 2 gives 1.png and 10 gives
        // 9.png. Multipliers just outside 2 to 10 have none.
        const std::optional<QString> got = s.controller->getJackpotForIndex(multiplier);
        QCOMPARE(got.value_or(QString()), badge);
        // Checked separately because value_or() makes a missing badge and an empty path look
        // alike.
        QCOMPARE(got.has_value(), !badge.isEmpty());
    }

    // REPEAT and RANDOM PICKS from one board state: card taps (id, points), an optional row bet
    // with chip 1, optionally the ticket sent; then the balance and chip are set and the action
    // runs.
    void repeatAndRandomPicks_data() {
        QTest::addColumn<Bets>("taps");
        QTest::addColumn<int>("rowBet"); // -1: none
        QTest::addColumn<bool>("sent");
        QTest::addColumn<int>("balance");
        QTest::addColumn<int>("chip");   // chip position 0..6
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<Bets>("cardBets");
        QTest::addColumn<int>("totalPlay");
        QTest::addColumn<QList<int>>("betLogIndexes");
        QTest::addColumn<Bets>("repeatLog");
        QTest::addColumn<int>("selected"); // 0: none
        QTest::addColumn<int>("balanceAfter");
        QTest::addColumn<int>("rowTotals");

        // Costs 12 points in total. Card 1 comes second although its id is lower, so the rows also
        // check that the order of the taps is kept.
        const Bets tapped{{9, 10}, {1, 2}};
        // The replayed bets are logged with index 0 whatever their position; tapping card 1 by
        // hand logs 8, as the last row shows. 500 - 12 leaves 488, and the repeat log is not
        // doubled by the replay.
        QTest::newRow("repeat after the ticket was sent")
            << tapped << -1 << true << 500 << 0 << "repeat" << 0 << QList<int>{} << tapped << 12
            << QList<int>{0, 0} << tapped << 0 << 488 << 0;
        QTest::newRow("repeat with nothing to repeat")
            << Bets{} << -1 << false << 500 << 0 << "repeat" << 0 << QList<int>{} << Bets{} << 0 << QList<int>{}
            << Bets{} << 0 << 500 << 0;
        // The log's sum of 12 is one more than the balance of 11. REPEAT takes the whole log or
        // nothing, so it does not place the 10 alone, and the log stays for another try.
        QTest::newRow("repeat costing more than the balance")
            << tapped << -1 << true << 11 << 0 << "repeat" << 0 << QList<int>{} << Bets{} << 0 << QList<int>{}
            << tapped << 0 << 11 << 0;
        // A row bet never enters the repeat log, so only the tap of 10 returns and 490 is left.
        QTest::newRow("repeat brings back no row bet")
            << Bets{{9, 10}} << 1 << true << 500 << 0 << "repeat" << 0 << QList<int>{} << Bets{{9, 10}} << 10
            << QList<int>{0} << Bets{{9, 10}} << 0 << 490 << 0;
        // Positions 0..7 hold the jacks and queens; the source repeats each before moving on.
        QTest::newRow("eight picks of chip 5, drawn positions repeating")
            << tapped << 1 << false << 500 << 2 << "random" << 8 << QList<int>{0, 0, 1, 1, 0, 2, 3, 3, 4, 5, 6, 7}
            << Bets{{9, 5}, {10, 5}, {11, 5}, {12, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}} << 40
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
            << (tapped + Bets{{9, 5}, {10, 5}, {11, 5}, {12, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}}) << 8 << 460
            << 1;
        // 10 x 100 = 1000 is more than 900, so no pick is placed or charged. The cards tapped
        // earlier are off the board all the same, and 10 is marked as selected.
        QTest::newRow("ten picks of chip 100 on a balance of 900")
            << tapped << -1 << false << 900 << 5 << "random" << 10 << QList<int>{} << Bets{} << 0 << QList<int>{}
            << tapped << 10 << 900 << 0;
        // A count that is not offered changes nothing: bets, logs and balance stay, and no choice
        // is marked.
        QTest::newRow("a pick of 6 is not offered")
            << tapped << -1 << false << 500 << 0 << "random" << 6 << QList<int>{} << tapped << 12
            << QList<int>{0, 8} << tapped << 0 << 500 << 0;
    }

    void repeatAndRandomPicks() {
        QFETCH(Bets, taps);
        QFETCH(int, rowBet);
        QFETCH(bool, sent);
        QFETCH(int, balance);
        QFETCH(int, chip);
        QFETCH(QString, action);
        QFETCH(int, count);
        QFETCH(QList<int>, draws);

        LuckyNewStage s;
        // Ample points for the set-up, so that no tap is refused; the row's own balance is put in
        // place just before the action.
        s.profile().setBalance(Points::integer(10000));
        LuckyCardNewController& c = *s.controller;
        for (const auto& [id, points] : taps)
            c.luckyAddBet(id, points, positionOf(c, id), s.context());
        if (rowBet >= 0)
            c.addRowBet(s.context(), rowBet);
        if (sent)
            c.clearBetAfterPrint();
        // Overwrites what the set-up spent, so balanceAfter depends on the action alone.
        s.profile().setBalance(Points::integer(balance));
        c.chipSelectIndex(chip, c.chips()[chip].value);
        c.setRandomSource(sequence(draws));
        // Both flags start opposite to what REPEAT sets, so a REPEAT that failed to touch them
        // would be noticed.
        c.setResultShowTime(true);
        c.setBettingTime(false);

        if (action == "repeat")
            c.repeatLastBets(s.context());
        else
            c.selectRandomPick(count, s.context());

        // QTEST compares with the column of that name in the current data row, so these columns
        // need no QFETCH.
        QTEST(pairsOf(c.cardBets()), "cardBets");
        QTEST(int(c.totalPlay()), "totalPlay");
        QTEST(logIndexes(c), "betLogIndexes");
        QTEST(pairsOf(c.repeatLog()), "repeatLog");
        QTEST(c.selectedRandomPick().value_or(0), "selected");
        QTEST(int(s.profile().balance().toDouble()), "balanceAfter");
        QTEST(int(c.rowTotals().size()), "rowTotals");
        // REPEAT sets its flags even when it places nothing; a random pick leaves them.
        QCOMPARE(c.resultShowTime(), action != "repeat");
        QCOMPARE(c.bettingTime(), action == "repeat");
    }

    // REPEAT places the log's sum at once: a sum the board cannot hold is refused as the
    // balance refuses it, however high the balance.
    void repeatNearTheLimit_data() {
        QTest::addColumn<qint64>("second"); // the second tap's points; the first is 2^52
        QTest::addColumn<bool>("accepted");
        const qint64 half = qint64(1) << 52;
        QTest::newRow("the sum reaches the limit") << CardBoardController::maxPoints - half << true;
        QTest::newRow("the sum passes the limit by one") << CardBoardController::maxPoints - half + 1 << false;
    }
    // Two bets that fit one at a time are summed by REPEAT. The second is chosen so that the sum
    // is exactly maxPoints, or one above it.
    void repeatNearTheLimit() {
        QFETCH(qint64, second);
        QFETCH(bool, accepted);
        LuckyNewStage s;
        LuckyCardNewController& c = *s.controller;
        const qint64 first = qint64(1) << 52;
        // Each tap fits on its own: CLEAR between them keeps the repeat log.
        s.profile().setBalance(Points::integer(first));
        c.luckyAddBet(9, first, 0, s.context());
        // Takes the first bet off the board and gives its points back, which pays for the second
        // tap, while its entry stays in the repeat log.
        c.clearAllBetDeduct(s.context());
        c.luckyAddBet(1, second, 8, s.context());
        c.clearBetAfterPrint();
        // 2^60 is far above the sum, so a refusal here can come from the board's limit and not
        // from a lack of points.
        const qint64 balance = qint64(1) << 60;
        s.profile().setBalance(Points::integer(balance));

        c.repeatLastBets(s.context());
        QCOMPARE(c.totalPlay(), accepted ? first + second : 0);
        QCOMPARE(c.cardBets().size(), accepted ? 2 : 0);
        QCOMPARE(s.profile().balance().toDouble(), double(accepted ? balance - first - second : balance));
        QCOMPARE(c.repeatLog().size(), 2);
        test::advance(s.manual, std::chrono::seconds(3), std::chrono::milliseconds(100));
    }

    // The repeat log grows with every single-card bet and survives CLEAR, a random pick and a
    // sent ticket; only the betting close empties it.
    void repeatLogLifetime() {
        LuckyNewStage s;
        s.profile().setBalance(Points::integer(1000));
        LuckyCardNewController& c = *s.controller;
        // Positions 11, 10, 9 and 8 are cards 4, 3, 2 and 1, the order in which the picks are
        // appended to the log below.
        c.setRandomSource(sequence({11, 10, 9, 8}));
        c.luckyAddBet(9, 10, 0, s.context());
        c.clearAllBetDeduct(s.context());
        QCOMPARE(pairsOf(c.repeatLog()), (Bets{{9, 10}}));
        // Unlike a sent ticket, CLEAR refunds: 1000 - 10 + 10.
        QCOMPARE(s.profile().balance().toDouble(), 1000.0);

        c.selectRandomPick(4, s.context());
        QCOMPARE(pairsOf(c.repeatLog()), (Bets{{9, 10}, {4, 1}, {3, 1}, {2, 1}, {1, 1}}));
        c.clearBetAfterPrint();
        QVERIFY(c.cardBets().isEmpty());
        QVERIFY(!c.selectedRandomPick());
        QCOMPARE(c.repeatLog().size(), 5);

        // The arguments are seconds, then status. At 50 s nothing happens, so the log is still
        // full; at 10 s of status 1 the bets close and it is emptied.
        c.onTick(50, 1, s.context());
        QCOMPARE(c.repeatLog().size(), 5);
        c.onTick(10, 1, s.context());
        QVERIFY(c.repeatLog().isEmpty());
        test::advance(s.manual, std::chrono::seconds(5), std::chrono::milliseconds(100));
    }

    // The round's ticks, one per row, on a board holding two card bets and a row bet, with the
    // winning card marked.
    void tickTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<bool>("claims");
        QTest::addColumn<bool>("fetchesResult");
        QTest::addColumn<bool>("bettingTime");
        QTest::addColumn<bool>("sliderTime");
        QTest::addColumn<bool>("boardKept");
        QTest::addColumn<bool>("wheelsStarted");

        // Before each tick: bettingTime true, sliderTime false.
        QTest::newRow("1,120 opens betting and claims")
            << 1 << 120 << QStringList() << true << false << false << false << true << false;
        QTest::newRow("1,100 unmarks") << 1 << 100 << QStringList() << false << false << true << false << true
                                       << false;
        QTest::newRow("1,11 last call") << 1 << 11 << QStringList{kNoMoreBet} << false << false << true << false
                                        << true << false;
        QTest::newRow("1,10 closes betting and drops the bets")
            << 1 << 10 << QStringList{kTicTic} << false << false << true << false << false << false;
        QTest::newRow("1,8 ticks") << 1 << 8 << QStringList{kTicTic} << false << false << true << false << true
                                   << false;
        QTest::newRow("2,10 starts the wheels, clears nothing")
            << 2 << 10 << QStringList{kMusicOne} << false << false << true << true << true << true;
        QTest::newRow("2,8 fetches the result")
            << 2 << 8 << QStringList() << false << true << true << false << true << false;
        QTest::newRow("1,50 does nothing") << 1 << 50 << QStringList() << false << false << true << false << true
                                           << false;
    }

    void tickTable() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(QStringList, sounds);
        QFETCH(bool, claims);
        QFETCH(bool, fetchesResult);
        QFETCH(bool, bettingTime);
        QFETCH(bool, sliderTime);
        QFETCH(bool, boardKept);
        QFETCH(bool, wheelsStarted);

        LuckyNewStage s;
        s.profile().setBalance(Points::integer(100));
        LuckyCardNewController& c = *s.controller;
        int starts = 0;
        // Both wheels count into one variable, so a tick that starts just one of them gives 1 and
        // fails against the expected 2.
        c.setLucky12NewStartWheel([&] { ++starts; });
        c.setLucky12NewSecondStartWheel([&] { ++starts; });
        c.luckyAddBet(9, 10, 0, s.context());
        c.luckyAddBet(1, 2, 8, s.context());
        // The row holds four cards, so the board costs 10 + 2 + 4 = 16, which is the total checked
        // below and leaves 84 of the 100.
        c.addRowBet(s.context(), 0); // chip 1 on each jack
        c.setData(50, 1);
        c.setBettingTime(true);
        c.setResultShowTime(true);
        s.results().setCanShowDialogue(true);
        QSignalSpy claim(&appInstance<ClaimLucky12NewViewModel>(), &Observable::changed);

        // The tick is handed over as a JSON string that itself contains JSON, so the controller
        // has to parse the text before it can read the two numbers.
        c.handleTick(QJsonValue(QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(seconds).arg(status)),
                     s.context());
        QVERIFY(!c.resultShowTime());
        QCOMPARE(c.timerStatus(), status);
        QCOMPARE(c.timerBetTime(), seconds);
        QCOMPARE(c.bettingTime(), bettingTime);
        QCOMPARE(c.sliderTime(), sliderTime);
        QCOMPARE(starts, wheelsStarted ? 2 : 0);
        QCOMPARE(!c.cardBets().isEmpty(), boardKept);
        QCOMPARE(c.totalPlay(), boardKept ? 16 : 0);
        QCOMPARE(c.rowTotals().isEmpty(), !boardKept);
        QCOMPARE(c.rowBets().isEmpty(), !boardKept);
        QCOMPARE(c.rowLog().isEmpty(), !boardKept);
        QCOMPARE(c.betLog().isEmpty(), !boardKept);
        QCOMPARE(c.repeatLog().isEmpty(), !boardKept);
        // Dropped bets do not go back to the balance.
        QCOMPARE(s.profile().balance().toDouble(), 84.0);
        // Claims do not start inside the tick itself. checkEndOfFrame() then checks the sounds,
        // the claim and the result fetch that this row expects.
        QCOMPARE(claim.count(), 0);

        test::checkEndOfFrame(s, claim, sounds, claims, fetchesResult);
    }

    // The win pop-up's texts: the heading follows the width, the amount the height from a
    // width of 850 on.
    void winPopUpTextSizes_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("headingPx");
        QTest::addColumn<int>("amountPx");
        // 849 is the last width with the fixed 14 px amount. From 850 on it is 3% of the height,
        // here 0.03 x 720 = 21.6, rounded to 22.
        QTest::newRow("849 wide") << 849 << int(std::lround(0.03 * 849)) << 14;
        QTest::newRow("850 wide") << 850 << int(std::lround(0.03 * 850)) << int(std::lround(0.03 * 720));
    }
    void winPopUpTextSizes() {
        QFETCH(int, width);
        QFETCH(int, headingPx);
        QFETCH(int, amountPx);
        LuckyNewStage s;
        s.window->resize(width, 720);
        updateScreenMetrics(width, 720);
        bool closed = false;
        // The lambda is kept in a variable because a coroutine lambda's captures live in the
        // lambda object, not in the coroutine frame; calling a temporary would leave them dangling
        // once the coroutine is resumed.
        auto run = [&]() -> QCoro::Task<> {
            co_await showWinPopUp(s.context(), 300, "assets/lucky_new/win_board.png", "YOU HAVE WON", 0.05);
            closed = true;
        };
        auto w = run();
        // One short step is enough to build the pop-up, and it leaves the time until it closes
        // almost untouched.
        test::advance(s.manual, std::chrono::milliseconds(1), std::chrono::milliseconds(1));
        QWidget* popUp = s.window->findChild<QWidget*>("winPopUp");
        QVERIFY(popUp);
        QMap<QString, int> sizes;
        for (QLabel* l : popUp->findChildren<QLabel*>())
            sizes.insert(l->text(), l->font().pixelSize());
        QCOMPARE(sizes.value("YOU HAVE WON"), headingPx);
        QCOMPARE(sizes.value(QString::fromUtf8("\u20B9300.00")), amountPx);
        // The box follows the width in both directions and is cut to whole pixels, not rounded:
        // 850 gives 382 x 212 from 382.5 x 212.5.
        QCOMPARE(popUp->findChild<QWidget*>("winBox")->size(), QSize(int(0.45 * width), int(0.25 * width)));
        test::advance(s.manual, std::chrono::milliseconds(2000), std::chrono::milliseconds(100));
        // The pop-up closes without a click; the awaiting coroutine goes on and sets the flag.
        QVERIFY(closed);
    }

    // Leaving a visit that never connected posts "0" once and leaves the audio playing.
    void leaveWithoutAConnection() {
        LuckyNewStage s;
        s.profile().setBalance(Points::integer(100));
        LuckyCardNewController& c = *s.controller;
        detach(AudioController::playSpinMusic(kMusicOne));
        // Playback starts asynchronously, so the audio log is copied only once the music is known
        // to be playing; otherwise a late start would look like a change made by leaving.
        QVERIFY(test::spinUntil([&] { return s.audio.played == QStringList{kMusicOne}; }));
        const QStringList before = s.audio.log;
        c.chipSelectIndex(4, 50);
        c.luckyAddBet(9, 50, 0, s.context());
        c.disConnectToServer(s.context());
        QCOMPARE(s.audio.log, before); // nothing stopped
        // Leaving empties the board and goes back to the first chip, worth 1, but keeps the repeat
        // log. The 50 points bet are not refunded, so the balance stays at 50.
        QVERIFY(c.cardBets().isEmpty());
        QCOMPARE(c.chipIndex(), 0);
        QCOMPARE(c.chipValue(), 1);
        QCOMPARE(pairsOf(c.repeatLog()), (Bets{{9, 50}}));
        QCOMPARE(s.profile().balance().toDouble(), 50.0);
        test::advance(s.manual, std::chrono::seconds(3), std::chrono::milliseconds(100));
    }
};

QTEST_MAIN(LuckyNewBoardTest)
#include "test_lucky_new_board.moc"
