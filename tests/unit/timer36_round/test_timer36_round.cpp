/*
 * Tests Timer 36's controller and its requests against a fake HTTP server, with the delays run on
 * a manual clock. A test prepares answers by path, feeds ticks through the controller's handler
 * and then checks the board, the balance, the banners and the recorded requests. Most of the state
 * hangs on two things: the round number, which is one above the latest drawn round and goes stale
 * when a draw begins, and whether the board's bets have been handed to the server. Answers can be
 * held back, which lets a test end the round or take the page down before they arrive.
 */
#include "timer36_stage.h"

#include "framework/async.h"
#include "games/timer_36/view_model/timer36_bet_view_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::FakeSpinApi;
using vg::test::Timer36Stage;

namespace {

// Keys of the fake server's answers and request counts. The profile path ends in the user id that
// bet requests carry as "user_id":"1".
const QString kBetPath = "/api/timer_36_bet";
const QString kResultPath = "/api/timer_36_last_result";
const QString kWinPath = "/api/timer_36_win_amount";
const QString kProfilePath = "/api/profile/1";

const QString kWait = "assets/timer_36/wait_to_complete.png";
const QString kSelect = "assets/timer_36/please_select_chips.png";
const QString kTen = "assets/timer_36/gr_than_10.png";

QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The last-result answer: the latest round 1542 drawn at wheel `index`, then an earlier one.
QJsonObject resultAnswer(const QJsonValue& index = 24) {
    // An undefined index leaves the key out altogether, which differs from a null value. The
    // earlier row has no "game_id" and no "time", and answerReadsBack() relies on that.
    QJsonObject latest{{"id", 9},      {"game_id", 3}, {"games_no", 1542},
                       {"number", 36}, {"status", 1},  {"time", "15:00"}};
    if (!index.isUndefined())
        latest["index"] = index;
    const QJsonObject earlier{{"id", 8}, {"games_no", 1541}, {"number", 0}, {"index", 0}, {"status", 0}};
    return QJsonObject{{"success", true}, {"message", "ok"}, {"data", QJsonArray{latest, earlier}}};
}

// Gives back a changed copy in which one key of the latest row is replaced, or removed when the
// value is undefined. Calls can be nested to change several keys.
QJsonObject withLatest(QJsonObject answer, const QString& key, const QJsonValue& value) {
    QJsonArray rows = answer["data"].toArray();
    QJsonObject latest = rows[0].toObject();
    if (value.isUndefined())
        latest.remove(key);
    else
        latest[key] = value;
    // The row and the array taken above are copies, so both have to be written back or the change
    // would be lost.
    rows[0] = latest;
    answer["data"] = rows;
    return answer;
}

using Bets = QList<QPair<int, int>>;

// Turns the board into (id, amount) pairs in board order, so that a comparison also catches bets
// in the wrong order.
Bets betsOf(const Timer36Controller& c) {
    Bets out;
    for (const JsonMap& b : c.bets())
        out.append({int(b.value("game_id").json().toInteger()), int(b.value("amount").json().toInteger())});
    return out;
}

} // namespace

// Timer 36's controller and round: the bet rules, the tick table and its delays, the three
// requests, the leave operation, and what a late answer or a page taken down is spared.
class Timer36RoundTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeSpinApi> api;
    // Declared after the fake server, so it goes first, in the same order as in cleanup().
    std::unique_ptr<Timer36Stage> s;

    Timer36Controller& c() { return *s->controller; }

    // Sends the tick as JSON text inside a string value, so the handler's parsing is tested too:
    // tick(1, 8) gives {"timerBetTime":8,"timerStatus":1}. The phase comes first here, whereas
    // setData() and onTick() take the seconds first.
    void tick(int status, int seconds) {
        c().handleTick(
            QJsonValue(QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(seconds).arg(status)),
            s->context());
    }
    // Lets the frame end so that waiting requests start, waits until none is under way and then
    // runs the events their answers left. It uses 1 ms of virtual time, which the tests of exact
    // delays have to count.
    void settle() {
        test::advance(s->manual, 1ms, 1ms);
        QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));
        QCoreApplication::processEvents();
    }
    // Places a chip as the board does: the chosen chip on `id` while betting is open.
    void place(int id, int chip) {
        // Choosing a chip also ends remove mode, so this helper always adds. It works without any
        // tick, because betting counts as open before the first one.
        c().setSelectedChip(chip);
        c().activeSingleBet(id, chip, s->context());
    }
    // Runs the last-result request, where 0 is the page's load and 1 the draw's, and tells whether
    // the answer was used. False also stands for no end within 10 s of virtual time.
    bool load(int flag) {
        std::optional<bool> used;
        // The lambda captures nothing on purpose: its closure is gone after this statement, while
        // the coroutine may still be suspended. Parameters are copied into the coroutine and stay
        // valid.
        [](Timer36Stage* st, int f, std::optional<bool>* out) -> QCoro::Task<> {
            *out = co_await st->results().timer36LastResultApi(f, st->context());
        }(s.get(), flag, &used);
        if (!test::runUntil(
                s->manual, [&] { return used.has_value(); }, 10s, 100ms))
            return false;
        return *used;
    }
    // A round number read from the server: the next bets go out as 1543.
    void knowRound() {
        // The latest drawn round is 1542, so the open one is 1543. This costs one request to the
        // result path, which later counts include, and leaves this answer in place for the next
        // read until a test sets another.
        api->answer(kResultPath, json(resultAnswer()));
        QVERIFY(load(0));
        QCOMPARE(c().gameNo(), 1543);
        QVERIFY(c().roundNumberCurrent());
    }

private slots:
    void init() {
        api = std::make_unique<FakeSpinApi>();
        s = std::make_unique<Timer36Stage>(api->http.baseUrl());
        // The starting point of the sums below: a balance of 970 means that 30 is on the board or
        // lost.
        s->profile().setBalance(Points::integer(1000));
    }
    void cleanup() {
        // The stage goes first, since it was built on the fake server's address.
        s.reset();
        api.reset();
    }

    void freshController() {
        Timer36Controller fresh;
        QCOMPARE(fresh.chips().size(), 8);
        QCOMPARE(fresh.chips()[6].label, QString("1k"));
        QCOMPARE(fresh.chips()[7].value, 3000);
        QCOMPARE(fresh.wheelOrder().size(), 37);
        // A wheel index is a position, not the drawn number: position 24 holds 36. Valid positions
        // run from 0 to 36, and anything outside gives no value instead of a wrong number.
        QCOMPARE(fresh.numberAt(24).value_or(-1), 36);
        QCOMPARE(fresh.numberAt(0).value_or(-1), 0);
        QVERIFY(!fresh.numberAt(37));
        QVERIFY(!fresh.numberAt(-1));
        QVERIFY(fresh.bets().isEmpty() && !fresh.socket() && !fresh.startWheel() && fresh.betViewModel());
        QCOMPARE(fresh.selectedChip(), 0);
    }

    // The answer gives its JSON back as read: stored values under the same keys.
    void answerReadsBack() {
        const QJsonObject answer = resultAnswer(5);
        const timer36::Timer36LastResultModel model = timer36::Timer36LastResultModel::fromJson(answer);
        QCOMPARE(model.data->size(), 2);
        QCOMPARE(model.data->first().index, 5);
        QJsonObject expected = answer;
        QJsonArray rows = expected["data"].toArray();
        QJsonObject earlier = rows[1].toObject();
        // Keys missing from the input come back as null, so the expected row has to gain them.
        earlier["game_id"] = QJsonValue::Null;
        earlier["time"] = QJsonValue::Null;
        rows[1] = earlier;
        expected["data"] = rows;
        QCOMPARE(model.toJson().toJsonObject(), expected);
        const timer36::Timer36LastResultModel bare = timer36::Timer36LastResultModel::fromJson(QJsonObject{});
        QVERIFY(!bare.success && !bare.data);
        // With nothing read, "message" and "success" are written as null but "data" is left out.
        QCOMPARE(bare.toJson().toJsonObject(),
                 (QJsonObject{{"message", QJsonValue::Null}, {"success", QJsonValue::Null}}));
    }

    // One tap, its tests in their order: phase, remove mode, chip, minimum, balance.
    void betRules_data() {
        // Qt runs the test once per row, with init() and cleanup() around each, so no bet or
        // balance carries over. The last column counts change signals, which shows whether the
        // board's listeners were told.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("removeMode");
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("balance");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<Bets>("bets");
        QTest::addColumn<double>("balanceAfter");
        QTest::addColumn<int>("notifications");
        const Bets none;
        // Status 0 with 0 seconds is the state before any tick, and bets are taken in it.
        QTest::newRow("before the first tick")
            << 0 << 0 << false << 10 << 1000 << 7 << "" << Bets{{7, 10}} << 990.0 << 1;
        // This row and the next pin the limit: 11 s is still open, 10 s is closed. In phase 2 no
        // number of seconds opens betting.
        QTest::newRow("11 s left") << 1 << 11 << false << 10 << 1000 << 7 << "" << Bets{{7, 10}} << 990.0
                                   << 1;
        QTest::newRow("10 s left") << 1 << 10 << false << 10 << 1000 << 7 << kWait << none << 1000.0 << 0;
        QTest::newRow("1 s left") << 1 << 1 << false << 10 << 1000 << 7 << kWait << none << 1000.0 << 0;
        QTest::newRow("draw, 30 s left")
            << 2 << 30 << false << 10 << 1000 << 7 << kWait << none << 1000.0 << 0;
        QTest::newRow("draw, 5 s left") << 2 << 5 << false << 10 << 1000 << 7 << kWait << none << 1000.0 << 0;
        // Two rules are broken at once here and in the next row. The "wait" banner proves that the
        // phase is tested before remove mode and before the missing chip.
        QTest::newRow("closed before remove mode")
            << 1 << 9 << true << 0 << 1000 << 7 << kWait << none << 1000.0 << 0;
        QTest::newRow("closed before no chip")
            << 1 << 10 << false << 0 << 1000 << 7 << kWait << none << 1000.0 << 0;
        // A tap without a chip signals a change although the board stays as it was; the same
        // banner in remove mode comes without a signal.
        QTest::newRow("no chip") << 1 << 40 << false << 0 << 1000 << 7 << kSelect << none << 1000.0 << 1;
        QTest::newRow("remove mode, no bet there")
            << 1 << 40 << true << 0 << 1000 << 7 << kSelect << none << 1000.0 << 0;
        // ODD, the first column and 1 to 18 need at least 10, so a chip of 5 is turned down there.
        // Numbers, chip spots and neighbour bets take smaller chips.
        QTest::newRow("5 on ODD") << 1 << 40 << false << 5 << 1000 << 44 << kTen << none << 1000.0 << 0;
        QTest::newRow("5 on the first column")
            << 1 << 40 << false << 5 << 1000 << 37 << kTen << none << 1000.0 << 0;
        QTest::newRow("5 on 1 to 18") << 1 << 40 << false << 5 << 1000 << 48 << kTen << none << 1000.0 << 0;
        QTest::newRow("10 on ODD") << 1 << 40 << false << 10 << 1000 << 44 << "" << Bets{{44, 10}} << 990.0
                                   << 1;
        QTest::newRow("2 on a number")
            << 1 << 40 << false << 2 << 1000 << 36 << "" << Bets{{36, 2}} << 998.0 << 1;
        QTest::newRow("2 on a chip spot")
            << 1 << 40 << false << 2 << 1000 << 101 << "" << Bets{{101, 2}} << 998.0 << 1;
        QTest::newRow("5 on a neighbour bet")
            << 1 << 40 << false << 5 << 1000 << 209 << "" << Bets{{209, 5}} << 995.0 << 1;
        // A chip of 5 fails both the minimum and the balance of 2; the banner names the minimum,
        // so that is tested first.
        QTest::newRow("the minimum before the balance")
            << 1 << 40 << false << 5 << 2 << 44 << kTen << none << 2.0 << 0;
        // Too little balance is refused without a banner and without a signal. A chip equal to the
        // balance, in the next row, is still taken and leaves 0.
        QTest::newRow("above the balance") << 1 << 40 << false << 10 << 9 << 7 << "" << none << 9.0 << 0;
        QTest::newRow("the whole balance")
            << 1 << 40 << false << 10 << 10 << 7 << "" << Bets{{7, 10}} << 0.0 << 1;
    }
    void betRules() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(bool, removeMode);
        QFETCH(int, chip);
        QFETCH(int, balance);
        QFETCH(int, id);
        s->profile().setBalance(Points::integer(balance));
        // Sets the phase directly, without running the tick table, so any banner seen later comes
        // from the tap.
        c().setData(seconds, status);
        c().setSelectedChip(chip);
        // Has to follow the choice of a chip, because choosing one switches remove mode off.
        if (removeMode)
            c().setRemoveMode(true);
        // Created after the setup so that it counts only the signals of the tap itself.
        QSignalSpy changed(&c(), &Observable::changed);
        c().activeSingleBet(id, c().selectedChip(), s->context());
        QTEST(Timer36Stage::bannerAsset(), "banner");
        QTEST(betsOf(c()), "bets");
        QTEST(s->balance(), "balanceAfter");
        QTEST(int(changed.count()), "notifications");
        // Whatever leaves the balance must be on the board, in refused rows too: 1000 - 990 = 10
        // staked, or 1000 - 1000 = 0.
        QCOMPARE(double(c().totalBet()), balance - s->balance());
    }

    // Chips on the same place make one entry; places keep the order of their first chip.
    void chipsMerge() {
        place(7, 2);
        place(44, 10);
        place(7, 2);
        // A 5 is accepted here because 44 already holds 10, while a lone 5 on that place is
        // refused.
        place(44, 5);
        QCOMPARE(betsOf(c()), (Bets{{7, 4}, {44, 15}}));
        QCOMPARE(c().totalBet(), 19);
        // Staked are 2 + 10 + 2 + 5 = 19, and 1000 - 19 = 981.
        QCOMPARE(s->balance(), 981.0);
    }

    void removeGivesBack() {
        place(17, 50);
        place(17, 10);
        place(3, 10);
        // Also drops the chosen chip, so the tap below passes 0 as its chip and can only remove.
        c().setRemoveMode(true);
        QCOMPARE(c().selectedChip(), 0);
        QSignalSpy changed(&c(), &Observable::changed);
        c().activeSingleBet(17, c().selectedChip(), s->context());
        QCOMPARE(betsOf(c()), (Bets{{3, 10}}));
        QCOMPARE(c().totalBet(), 10);
        // The three chips took 70 and left 930. One tap returns both chips on 17, 60 in all, which
        // makes 990.
        QCOMPARE(s->balance(), 990.0);
        QCOMPARE(changed.count(), 1);
        // Remove mode stays on until a chip is chosen.
        QVERIFY(c().removeMode());
        c().setSelectedChip(5);
        QVERIFY(!c().removeMode());
    }

    void doubleAll_data() {
        QTest::addColumn<int>("balance");
        QTest::addColumn<bool>("doubled");
        // Doubling costs as much as already lies on the board, here 10 + 20 = 30. A balance of 30
        // pays for it and ends at 0, while with 29 no bet is doubled, not even the cheaper one.
        QTest::newRow("the sum equals the balance") << 30 << true;
        QTest::newRow("one point short") << 29 << false;
    }
    void doubleAll() {
        QFETCH(int, balance);
        QFETCH(bool, doubled);
        place(7, 10);
        place(44, 20);
        // Set after the bets are placed, so the row's number is what is left to pay for the
        // doubling.
        s->profile().setBalance(Points::integer(balance));
        // A tap would be refused in this phase, but doubling goes through all the same.
        c().setData(5, 2); // no phase test
        QSignalSpy changed(&c(), &Observable::changed);
        c().doubleAllBets(s->context());
        QCOMPARE(betsOf(c()), (doubled ? Bets{{7, 20}, {44, 40}} : Bets{{7, 10}, {44, 20}}));
        QCOMPARE(c().totalBet(), doubled ? 60 : 30);
        QCOMPARE(s->balance(), doubled ? 0.0 : double(balance));
        QCOMPARE(changed.count(), doubled ? 1 : 0);
        QVERIFY(Timer36Stage::bannerAsset().isEmpty());
    }

    void clearAllGivesEverythingBack() {
        QSignalSpy changed(&c(), &Observable::changed);
        c().clearAll(s->context());
        // Clearing an empty board still signals once and leaves the balance alone.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(s->balance(), 1000.0);
        place(7, 100);
        place(40, 50);
        // Clearing works during the draw as well: the 150 staked comes back and 850 returns to
        // 1000.
        c().setData(3, 2);
        c().clearAll(s->context());
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(c().totalBet(), 0);
        QCOMPARE(s->balance(), 1000.0);
    }

    // Each row of the tick table, once, with two bets on the board and the round number known.
    void tickTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("marker");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("lastTen");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("betRequests");
        QTest::addColumn<int>("resultRequests");
        QTest::addColumn<QStringList>("wheelsAfterASecond");
        // Before each tick: marker shown, buttons locked, last ten seconds running, result pending,
        // sent and fetched flags set.
        const QStringList none;
        // Only this row drops the marker and unlocks the buttons. The last-ten-seconds flag stays
        // up, since tick 1 is the one that clears it.
        QTest::newRow("60 opens betting") << 1 << 60 << "assets/timer_36/pace_your_bets.png" << false << false
                                          << true << true << 0 << 0 << none;
        QTest::newRow("30 is the last call")
            << 1 << 30 << "assets/timer_36/last_call.png" << true << true << true << true << 0 << 0 << none;
        QTest::newRow("10 closes betting") << 1 << 10 << "assets/timer_36/no_more_bets.png" << true << true
                                           << true << true << 0 << 0 << none;
        QTest::newRow("1 starts wheel then ball")
            << 1 << 1 << "" << true << true << false << true << 0 << 0 << QStringList{"wheel", "ball"};
        // The fetched flag is already set, so this tick must not ask for the result again.
        QTest::newRow("draw 8 has been fetched")
            << 2 << 8 << "" << true << true << true << true << 0 << 0 << none;
        QTest::newRow("59 only counts") << 1 << 59 << "" << true << true << true << true << 0 << 0 << none;
        QTest::newRow("9 only counts") << 1 << 9 << "" << true << true << true << true << 0 << 0 << none;
        QTest::newRow("draw 10 only counts")
            << 2 << 10 << "" << true << true << true << true << 0 << 0 << none;
        QTest::newRow("draw 60 only counts")
            << 2 << 60 << "" << true << true << true << true << 0 << 0 << none;
    }
    void tickTable() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        // Flags as a round leaves them: this tick 8 of either phase has happened.
        c().onTick(8, 1, PageContext());
        // An empty page context is enough to mark both ticks as handled, and neither call sends a
        // request: the board is empty, and the rows below expect no result request at all.
        c().onTick(8, 2, PageContext());
        c().setData(40, 1);
        place(17, 20);
        place(44, 10);
        // Despite their names these calls set flags; the checks read them back through
        // showWinMarker(), buttonsLocked() and lastTenSec(). All start as true so that a tick
        // which clears one can be noticed.
        c().indResult(true);
        c().isShowButtons(true);
        c().isTenSecToResult(true);
        c().setResultPending(true);
        // Whatever banner is found after the tick must have come from that tick.
        Timer36Stage::clearBanner();
        const int betsBefore = api->count(kBetPath);

        tick(status, seconds);
        settle();
        QCOMPARE(c().timerBetTime(), seconds);
        QCOMPARE(c().timerStatus(), status);
        QTEST(Timer36Stage::bannerAsset(), "banner");
        QTEST(c().showWinMarker(), "marker");
        QTEST(c().buttonsLocked(), "locked");
        QTEST(c().lastTenSec(), "lastTen");
        QTEST(c().resultPending(), "pending");
        QTEST(api->count(kBetPath) - betsBefore, "betRequests");
        QTEST(api->count(kResultPath), "resultRequests");
        // settle() has already used 1 ms, so this reaches 999 ms, when the wheels must still be at
        // rest. The next millisecond completes the second.
        test::advance(s->manual, 998ms);
        QVERIFY(s->wheels.isEmpty());
        test::advance(s->manual, 1ms, 1ms);
        QTEST(s->wheels, "wheelsAfterASecond");
        // The banner goes after 2 s.
        test::advance(s->manual, 2s);
        QCOMPARE(Timer36Stage::bannerAsset(), QString());
    }

    // Tick 8 of the betting phase sends the board once, "games_no" as text, the ids and amounts
    // as integers, in the order first placed.
    void betsGoOutAtEight() {
        knowRound();
        api->answer(kBetPath, R"({"success":true})");
        place(17, 20);
        place(44, 10);
        tick(1, 10);
        QVERIFY(!c().betSent());
        tick(1, 8);
        // The flag goes up within the tick itself, before the request has left, so a repeated tick
        // cannot send the board twice.
        QVERIFY(c().betSent());
        QVERIFY(test::spinUntil([&] { return api->count(kBetPath) == 1; }));
        QCOMPARE(api->of(kBetPath)[0].method, QByteArray("POST"));
        QCOMPARE(api->of(kBetPath)[0].body,
                 QByteArray(R"({"user_id":"1","games_no":"1543","bets":[{"game_id":17,"amount":20},)"
                            R"({"game_id":44,"amount":10}]})"));
        QVERIFY(test::spinUntil(
            [&] { return Timer36Stage::bannerAsset() == "assets/timer_36/bet_accepted.png"; }));
        QVERIFY(test::spinUntil([&] { return api->count(kProfilePath) == 1; }));
        // The same tick again after the answer: the count below has to stay at 1.
        tick(1, 8);
        settle();
        QCOMPARE(api->count(kBetPath), 1);
        // An accepted bet stays on the board until its round ends.
        QCOMPARE(betsOf(c()), (Bets{{17, 20}, {44, 10}}));
        // The stake of 20 + 10 stays deducted once the bets are accepted.
        QCOMPARE(s->balance(), 970.0);
    }

    void emptyBoardSendsNothing() {
        knowRound();
        tick(1, 10);
        tick(1, 8);
        settle();
        QCOMPARE(api->count(kBetPath), 0);
        // The flag means that tick 8 has been dealt with, not that a request went out.
        QVERIFY(c().betSent());
    }

    // The stored "token" is the value sent as the user id. Without it the bets still go out, with
    // a null id, whereas the win amount is then not asked for.
    void userIdNullWithoutToken() {
        knowRound();
        s->settings.remove("token");
        place(5, 10);
        tick(1, 10);
        tick(1, 8);
        QVERIFY(test::spinUntil([&] { return api->count(kBetPath) == 1; }));
        QCOMPARE(api->of(kBetPath)[0].body,
                 QByteArray(R"({"user_id":null,"games_no":"1543","bets":[{"game_id":5,"amount":10}]})"));
    }

    // Tick 8 of the draw: the result once; the wheel and the ball head for its index; 5 s later
    // the round; 7 s after the tick the board is emptied.
    void drawRound() {
        knowRound();
        api->answer(kBetPath, R"({"success":true})");
        api->answer(kWinPath, R"({"success":true,"win_amount":"120.50"})");
        place(17, 20);
        tick(1, 10);
        tick(1, 8);
        QVERIFY(test::spinUntil([&] { return api->count(kBetPath) == 1; }));
        tick(1, 1);
        test::advance(s->manual, 1s);
        QCOMPARE(s->wheels, (QStringList{"wheel", "ball"}));
        // The draw's own answer: round 1543 at wheel position 7, which holds 29. It replaces the
        // one knowRound() left, which names round 1542.
        api->answer(kResultPath,
                    json(withLatest(withLatest(resultAnswer(7), "games_no", 1543), "number", 29)));
        tick(2, 8);
        QVERIFY(test::spinUntil([&] { return s->wheels.size() == 4; }));
        // Entries 0 and 1 are the two starts, so the stops are read from entry 2 on.
        QCOMPARE(s->wheels.mid(2), (QStringList{"stop wheel 7", "stop ball 7"}));
        // The number goes stale as soon as the draw begins, though its value stays at 1543 until
        // the result is shown.
        QVERIFY(!c().roundNumberCurrent()); // 1543 is being drawn
        tick(2, 8);
        settle();
        QCOMPARE(api->count(kResultPath), 2); // the page's and the draw's
        QCOMPARE(c().gameNo(), 1543);
        QVERIFY(c().resultPending());

        // The answer stops the wheels at once, but the round number, the index and the marker wait
        // 5 s. This looks shortly before that moment, and the next step passes it.
        test::advance(s->manual, 4900ms);
        QCOMPARE(c().gameNo(), 1543);
        QVERIFY(!c().showWinMarker());
        test::advance(s->manual, 100ms);
        QCOMPARE(c().gameNo(), 1544);
        QVERIFY(c().roundNumberCurrent());
        QCOMPARE(c().resultIndex(), 7);
        QCOMPARE(c().numberAt(c().resultIndex()).value_or(-1), 29);
        QVERIFY(!c().resultPending());
        QVERIFY(c().showWinMarker());
        QCOMPARE(s->results().results().size(), 2);
        // Kept as the text the server sent, not turned into a number.
        QVERIFY(test::spinUntil([&] { return s->winA().winAmount() == QJsonValue("120.50"); }));
        // One read follows the accepted bet and another follows the result.
        QVERIFY(test::spinUntil([&] { return api->count(kProfilePath) >= 2; }));
        QCOMPARE(betsOf(c()), (Bets{{17, 20}}));
        // Another 1.9 s brings the time to about 6.9 s, with the bet still lying there; the last
        // 100 ms pass the 7 s mark.
        test::advance(s->manual, 1900ms);
        QCOMPARE(betsOf(c()), (Bets{{17, 20}}));
        test::advance(s->manual, 100ms);
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(c().totalBet(), 0);
        QCOMPARE(s->balance(), 980.0); // no refund: the profile read brings the server's balance
        // The hand-over ends with the round, so bets placed in the next one are the player's own
        // again.
        QVERIFY(!c().betsHandedOver());
    }

    // The page's load: round number, index and list; neither the wheels nor a flag move.
    void pageLoad_data() {
        QTest::addColumn<QJsonValue>("index");
        QTest::addColumn<int>("number");
        QTest::newRow("index 0 shows 0") << QJsonValue(0) << 0;
        QTest::newRow("index 24 shows 36") << QJsonValue(24) << 36;
        // Position 36 is the last of the 37 on the wheel.
        QTest::newRow("index 36 shows 32") << QJsonValue(36) << 32;
    }
    void pageLoad() {
        QFETCH(QJsonValue, index);
        QFETCH(int, number);
        api->answer(kResultPath, json(resultAnswer(index)));
        // Raised beforehand so that the check below can tell that a page load leaves it up; the
        // draw's follow-up is what clears it.
        c().setResultPending(true);
        QVERIFY(load(0));
        QCOMPARE(c().gameNo(), 1543);
        QCOMPARE(c().numberAt(c().resultIndex()).value_or(-1), number);
        QCOMPARE(s->results().results().size(), 2);
        QCOMPARE(s->results().results()[1].gamesNo, 1541);
        QVERIFY(s->wheels.isEmpty());
        QVERIFY(c().resultPending() && !c().showWinMarker());
        // A page load reads neither the win amount nor the profile; those belong to a draw.
        QCOMPARE(api->count(kWinPath), 0);
        QCOMPARE(api->count(kProfilePath), 0);
        QCOMPARE(api->of(kResultPath)[0].method, QByteArray("GET"));
    }

    // Answers that cannot be used change nothing, in either mode; only a refusal speaks.
    void badAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        // Most rows start from this usable answer and spoil one thing, so a failure points to that
        // one thing.
        const QJsonObject good = resultAnswer();
        QJsonObject refused = good;
        refused["success"] = false;
        refused["message"] = "Server busy";
        QJsonObject silent = good;
        // A null success counts as a refusal, and the missing message then appears in the toast as
        // the text "null".
        silent["success"] = QJsonValue::Null;
        silent.remove("message");
        QJsonObject empty = good;
        empty["data"] = QJsonArray();
        QJsonObject noList = good;
        noList.remove("data");
        QTest::newRow("refused") << json(refused) << 200 << "Server busy";
        QTest::newRow("refused without message") << json(silent) << 200 << "null";
        QTest::newRow("server error") << json(good) << 500 << "";
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << "";
        QTest::newRow("empty list") << json(empty) << 200 << "";
        QTest::newRow("no list") << json(noList) << 200 << "";
        QTest::newRow("no games_no") << json(withLatest(good, "games_no", QJsonValue::Undefined)) << 200
                                     << "";
        QTest::newRow("no index") << json(withLatest(good, "index", QJsonValue::Undefined)) << 200 << "";
        // One past the last position, 36; the next row is one before the first.
        QTest::newRow("index 37") << json(withLatest(good, "index", 37)) << 200 << "";
        QTest::newRow("index -1") << json(withLatest(good, "index", -1)) << 200 << "";
        QTest::newRow("index as text") << json(withLatest(good, "index", "3")) << 200 << "";
        // A wrong type fails the whole answer, even in a field that neither the round number nor
        // the wheel needs.
        QTest::newRow("time as number") << json(withLatest(good, "time", 3)) << 200 << "";
        QTest::newRow("success as text")
            << json(QJsonObject{{"success", "true"}, {"data", good["data"]}}) << 200 << "";
    }
    void badAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        for (int flag : {0, 1}) {
            // Recognisable values, so that any write by the bad answer shows. notifyData(3) sets
            // the result index, which is read back below.
            c().setGameNo(77);
            c().notifyData(3);
            c().setData(8, 2);
            c().setResultPending(true);
            api->answer(kResultPath, body, status);
            QVERIFY(!load(flag));
            QTEST(Timer36Stage::toastText(), "toast");
            // Longer than the 5 s a good draw answer waits, so a follow-up started by mistake
            // would have run by now.
            test::advance(s->manual, 6s);
            QCOMPARE(c().gameNo(), 77);
            QCOMPARE(c().resultIndex(), 3);
            QVERIFY(c().resultPending());
            QVERIFY(s->results().results().isEmpty());
            QVERIFY(s->wheels.isEmpty());
            QCOMPARE(api->count(kWinPath), 0);
            // Without this, the pass with flag 1 could read the toast left by the pass with flag
            // 0.
            Utils::toastEntry = nullptr;
        }
    }

    void winAmount_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QJsonValue>("stored");
        // The value is stored with the type it came in, so 250 and "250" stay different. A null in
        // a successful answer also replaces the earlier value, while a refusal or a wrong shape
        // leaves it.
        QTest::newRow("number") << QByteArray(R"({"success":true,"win_amount":250})") << QJsonValue(250);
        QTest::newRow("text") << QByteArray(R"({"success":true,"win_amount":"250"})") << QJsonValue("250");
        QTest::newRow("null") << QByteArray(R"({"success":true,"win_amount":null})")
                              << QJsonValue(QJsonValue::Null);
        QTest::newRow("refused") << QByteArray(R"({"success":false,"win_amount":250})")
                                 << QJsonValue("before");
        QTest::newRow("not an object") << QByteArray("[1]") << QJsonValue("before");
    }
    void winAmount() {
        QFETCH(QByteArray, body);
        // Puts a known value in place first, so the rows can tell "kept" from "overwritten".
        api->answer(kWinPath, R"({"success":true,"win_amount":"before"})");
        test::runTask(s->winA().timer36WinAApi());
        api->answer(kWinPath, body);
        test::runTask(s->winA().timer36WinAApi());
        QTEST(s->winA().winAmount(), "stored");
        QCOMPARE(api->count(kWinPath), 2);
    }

    void winAmountAsksForTheStoredUser() {
        // This id would break the query if it were sent raw: "&" would start a new parameter and
        // "#" would cut the rest off. Escaped, it stays a single value.
        s->settings.setValue("token", "7&x=1 #");
        test::runTask(s->winA().timer36WinAApi());
        QCOMPARE(api->of(kWinPath)[0].target, QByteArray("/api/timer_36_win_amount?user_id=7%26x%3D1%20%23"));
        s->settings.remove("token");
        test::runTask(s->winA().timer36WinAApi());
        // Still the one request from before: without a stored user nothing is asked.
        QCOMPARE(api->count(kWinPath), 1);
    }

    // Leaving after the bets went out: every chip back on the local balance, the connection
    // closed, the lobby in place of the page.
    void leaveGivesEverythingBack() {
        knowRound();
        api->answer(kBetPath, R"({"success":true})");
        c().connectToServer(s->context());
        // A guarded pointer, which turns null only when the socket object is really destroyed and
        // not merely released by the controller.
        QPointer<QObject> socket = c().socket();
        QVERIFY(socket);
        place(17, 20);
        place(44, 10);
        tick(1, 10);
        tick(1, 8);
        QVERIFY(test::spinUntil([&] { return api->count(kBetPath) == 1; }));
        settle();
        c().leaveGame(s->context());
        // Runs the deferred deletion now; without it the socket could outlive the check below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!c().socket());
        QVERIFY(!socket);
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(c().totalBet(), 0);
        // The bets of 30 had gone out and been accepted, leaving 970 locally. Leaving puts the 30
        // back, unlike the end of a round.
        QCOMPARE(s->balance(), 1000.0);
        // A depth of 1 shows that the lobby took the page's place instead of opening on top of it.
        QCOMPARE(s->nav->depth(), 1);
        QCOMPARE(s->nav->top()->name(), QString("/dashboard"));
    }

    // A second page's connection replaces the first's.
    void connectingAgainClosesTheEarlierConnection() {
        c().connectToServer(s->context());
        QPointer<QObject> first = c().socket();
        c().connectToServer(s->context());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(c().socket());
        c().disConnectToServer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!c().socket());
    }

    // All but the last payload name 8 seconds. With a bet on the board and the round known, a
    // lenient reading as (1, 8) would send a request, which the test would see.
    void notATick_data() {
        QTest::addColumn<QJsonValue>("payload");
        QTest::newRow("seconds as text") << QJsonValue("{\"timerBetTime\":\"8\",\"timerStatus\":1}");
        QTest::newRow("fraction") << QJsonValue("{\"timerBetTime\":8.5,\"timerStatus\":1}");
        QTest::newRow("no status") << QJsonValue("{\"timerBetTime\":8}");
        QTest::newRow("not JSON") << QJsonValue("eight");
    }
    void notATick() {
        QFETCH(QJsonValue, payload);
        knowRound();
        place(5, 10);
        c().setData(40, 1);
        c().handleTick(payload, s->context());
        settle();
        // No part of a bad payload is used: even the one with readable seconds but no status
        // leaves 40 in place.
        QCOMPARE(c().timerBetTime(), 40);
        QVERIFY(!c().betSent());
        QCOMPARE(api->count(kBetPath), 0);
    }

    // Bets sent last round are dropped (not refunded, not sent again) once the next betting
    // phase begins, even when the draw's tick 8 never came.
    void sentBetsGoWithTheNextPhase() {
        knowRound();
        api->answer(kBetPath, R"({"success":true})");
        place(17, 20);
        tick(1, 10);
        tick(1, 8);
        QVERIFY(test::spinUntil([&] { return api->count(kBetPath) == 1; }));
        settle();
        tick(1, 1);
        tick(2, 20);
        tick(2, 1); // tick 8 of the draw was missed
        // The bets stay through the draw, since nothing before the next betting phase marks their
        // round as over.
        QCOMPARE(betsOf(c()), (Bets{{17, 20}}));
        api->answer(kResultPath, json(withLatest(resultAnswer(), "games_no", 1543)));
        // The new phase is recognised from 59 as well; the tick at 60 need not have been seen.
        tick(1, 59);
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(c().totalBet(), 0);
        QCOMPARE(s->balance(), 980.0);
        // The second tick 8 finds an empty board, so the request count stays at 1.
        tick(1, 10);
        tick(1, 8);
        settle();
        QCOMPARE(api->count(kBetPath), 1);
    }

    // The round number is never 0 or one already drawn: without a current one the last result
    // is read first, and the bets go out under its number plus 1.
    void staleRoundNumberIsReadFirst_data() {
        QTest::addColumn<bool>("pageLoaded");
        QTest::newRow("never read") << false;
        QTest::newRow("the draw's fetch failed") << true;
    }
    void staleRoundNumberIsReadFirst() {
        QFETCH(bool, pageLoaded);
        if (pageLoaded) {
            knowRound();
            tick(1, 1);
            api->answer(kResultPath, "{}", 500);
            // The draw makes 1543 stale and the failed read brings no successor, so the value
            // stays but may no longer be used for bets.
            tick(2, 8); // fails: 1543 is being drawn
            settle();
            test::advance(s->manual, 8s);
            QCOMPARE(c().gameNo(), 1543);
            QVERIFY(!c().roundNumberCurrent());
        }
        QCOMPARE(c().gameNo(), pageLoaded ? 1543 : 0);
        // Round 1543 has now been drawn, so bets have to go out as 1544, both from a number never
        // read (0) and from the stale 1543.
        api->answer(kResultPath, json(withLatest(resultAnswer(), "games_no", 1543)));
        api->answer(kBetPath, R"({"success":true})");
        tick(1, 40);
        place(17, 20);
        tick(1, 10);
        tick(1, 8);
        QVERIFY(test::spinUntil([&] { return api->count(kBetPath) == 1; }));
        QVERIFY(QString::fromLatin1(api->of(kBetPath)[0].body).contains(R"("games_no":"1544")"));
        // The last result was read just before the bet went out.
        const auto& log = api->http.requests();
        // Walks to the first bet request, which is known to exist because its count was checked
        // above. The entry just before it must be the result read.
        qsizetype bet = 0;
        while (FakeSpinApi::pathOf(log[bet]) != kBetPath)
            ++bet;
        QCOMPARE(FakeSpinApi::pathOf(log[bet - 1]), kResultPath);
    }

    // An answer asked for before a draw began names no current round, and never replaces one
    // that a later answer gave.
    void roundNumberFromAnAnswer() {
        // The epoch counts draws. A request remembers the epoch in which it was asked, and its
        // answer is compared with the epoch at arrival.
        const int before = c().drawEpoch();
        c().takeRoundNumber(1542, before);
        QVERIFY(c().roundNumberCurrent());
        c().onTick(20, 2, PageContext());
        QCOMPARE(c().drawEpoch(), before + 1);
        QVERIFY(!c().roundNumberCurrent());
        // Asked for before the draw, so it names the round being drawn: the number stays at 1543
        // and is still not current.
        c().takeRoundNumber(1542, before);
        QCOMPARE(c().gameNo(), 1543);
        QVERIFY(!c().roundNumberCurrent());
        c().takeRoundNumber(1543, before + 1);
        QCOMPARE(c().gameNo(), 1544);
        QVERIFY(c().roundNumberCurrent());
        // An answer from the old epoch arriving after a newer one would turn 1544 back into 1543;
        // it is ignored.
        c().takeRoundNumber(1542, before);
        QCOMPARE(c().gameNo(), 1544);
        QVERIFY(c().roundNumberCurrent());
        // A betting countdown that starts again without a draw tick: the draw went by unseen.
        c().onTick(30, 1, PageContext());
        c().onTick(29, 1, PageContext());
        QVERIFY(c().roundNumberCurrent());
        // The seconds fall from 30 to 29 as usual and then rise to 59. Within one phase that means
        // a draw was missed, so the epoch goes up just as it would for a draw tick.
        c().onTick(59, 1, PageContext());
        QVERIFY(!c().roundNumberCurrent());
        QCOMPARE(c().drawEpoch(), before + 2);
    }

    // With no usable number the last result is read once, and when that fails the bets are not
    // sent under a guess. The chips go back, 970 to 1000, and the toast says so.
    void noRoundNumberNoBet() {
        api->answer(kResultPath, "{}", 500);
        place(17, 20);
        place(44, 10);
        tick(1, 10);
        tick(1, 8);
        settle();
        QCOMPARE(api->count(kResultPath), 1);
        QCOMPARE(api->count(kBetPath), 0);
        QVERIFY(Timer36Stage::toastText().contains("not sent"));
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(s->balance(), 1000.0);
        QCOMPARE(c().totalBet(), 0);
    }

    // A refused or failed bet request says so, reads the balance again and leaves no chip that
    // looks placed.
    void betNotTaken_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused with a message")
            << QByteArray(R"({"success":false,"message":"Round closed"})") << 200 << "Round closed";
        // Only a real true counts as accepted; the text "yes" is a refusal, shown with the
        // built-in wording as there is no message.
        QTest::newRow("refused without one")
            << QByteArray(R"({"success":"yes"})") << 200 << Timer36BetViewModel::refusedText();
        QTest::newRow("server error") << QByteArray("{}") << 500 << Timer36BetViewModel::failedText();
        // With an error status the server's own message is not shown; the general failure text is.
        QTest::newRow("bad request") << QByteArray(R"({"message":"bad"})") << 400
                                     << Timer36BetViewModel::failedText();
        QTest::newRow("not JSON") << QByteArray("oops") << 200 << Timer36BetViewModel::failedText();
    }
    void betNotTaken() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        knowRound();
        api->answer(kBetPath, body, status);
        place(17, 20);
        place(44, 10);
        tick(1, 10);
        tick(1, 8);
        // The balance is read again after a refusal or failure too, and waiting for that read
        // ensures that the answer has been handled.
        QVERIFY(test::spinUntil([&] { return api->count(kProfilePath) == 1; }));
        QTEST(Timer36Stage::toastText(), "toast");
        QVERIFY(Timer36Stage::bannerAsset() != "assets/timer_36/bet_accepted.png");
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(c().totalBet(), 0);
        // The 30 that was staked is given back locally.
        QCOMPARE(s->balance(), 1000.0);
        QVERIFY(!c().betsHandedOver());
    }

    // A bet answer that comes after its round ended gives nothing back twice.
    void lateRefusalAfterTheRoundEnded() {
        knowRound();
        // Keeps the server's answer back until the test releases it, so the round can end in
        // between.
        api->held.insert(kBetPath);
        place(17, 20);
        tick(1, 10);
        tick(1, 8);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        tick(1, 60); // the next phase: the board is the server's now
        QVERIFY(c().bets().isEmpty());
        place(5, 10);
        QVERIFY(api->http.answerHeld(CannedHttpServer::answer(200, R"({"success":false,"message":"late"})")));
        QVERIFY(test::spinUntil([&] { return Timer36Stage::toastText() == "late"; }));
        QCOMPARE(betsOf(c()), (Bets{{5, 10}}));
        // 1000 less the lost 20 and the new 10. A refund by the late refusal would show as 990,
        // and a cleared board would have lost the new bet on 5.
        QCOMPARE(s->balance(), 970.0);
    }

    // Delayed steps and late answers leave a page that has gone, and its wheel, alone.
    void pageTakenDown() {
        knowRound();
        // Starts the one-second delay before the wheels; the page goes while it is still running.
        tick(1, 1);
        s->takePageDown();
        test::advance(s->manual, 1s);
        QVERIFY(s->wheels.isEmpty());
        Timer36Stage::clearBanner();
        tick(1, 60);
        QCOMPARE(Timer36Stage::bannerAsset(), QString());
        QVERIFY(!c().buttonsLocked());
    }

    // A draw's answer is held until the next round's wheels are already turning. It must not stop
    // them, because its index belongs to the spin before.
    void lateDrawAnswerStopsNoNewSpin() {
        knowRound();
        // Held only now, after knowRound() has had its answer; set earlier, that read would never
        // finish.
        api->held.insert(kResultPath);
        tick(1, 1);
        test::advance(s->manual, 1s);
        tick(2, 8);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        tick(2, 1);
        tick(1, 60);
        tick(1, 1);
        test::advance(s->manual, 1s);
        QCOMPARE(s->wheels, (QStringList{"wheel", "ball", "wheel", "ball"}));
        QVERIFY(api->http.answerHeld(
            CannedHttpServer::answer(200, json(withLatest(resultAnswer(5), "games_no", 1543)))));
        settle();
        test::advance(s->manual, 6s);
        // Two starts for each of the two spins, and no "stop" entry even after the 5 s follow-up
        // time.
        QCOMPARE(s->wheels.size(), 4);
    }

    void drawAnswerAfterThePageWent() {
        knowRound();
        api->held.insert(kResultPath);
        // The clock is not moved before the page goes, so the wheels' start is still waiting and
        // has to be dropped along with the stops.
        tick(1, 1);
        tick(2, 8);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        s->takePageDown();
        QVERIFY(api->http.answerHeld(
            CannedHttpServer::answer(200, json(withLatest(resultAnswer(5), "games_no", 1543)))));
        settle();
        test::advance(s->manual, 7s);
        QVERIFY(s->wheels.isEmpty());
        // The round's own state is the application's and still follows the result.
        QCOMPARE(c().gameNo(), 1544);
        // The balance is read for a page that shows it; with the page gone, the draw asks for
        // nothing more.
        QCOMPARE(api->count(kProfilePath), 0);
    }
};

// Makes the application object and runs the private slots as tests. Because the class with
// Q_OBJECT sits in a source file, its generated code has to be included after it.
QTEST_MAIN(Timer36RoundTest)
#include "test_timer36_round.moc"
