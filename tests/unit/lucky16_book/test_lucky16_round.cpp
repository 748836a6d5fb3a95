/*
 * Takes a Lucky 16 stage through its rounds against a local server with canned answers and checks
 * what ticks and result replies do to the book, wheels, sounds, result list and joker dialog.
 * Ticks go straight into the controller; result requests run as coroutines over real local HTTP.
 * Two kinds of time are at work: test::advance moves the stage's manual clock for the 2 s and 4 s
 * waits, while spinUntil lets network replies arrive. Mode 0 is the draw, which stops the wheels
 * and follows up later; mode 1 is the page's start, which only fills the list.
 */
#include "lucky16_stage.h"
#include "unit/network/canned_http_server.h"

#include "framework/async.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::Lucky16Stage;

namespace {

const QString kResultPath = "/api/lucky16/result";
// The 1 is the user id the stage starts with. No test gives this path an answer, so a profile read
// gets a 404 and leaves the balance alone; only the number of requests matters.
const QString kProfilePath = "/api/profile/1";

// The Lucky 16 server as these tests need it: a canned answer per path (404 for the rest) and
// the log of the paths asked for.
struct FakeApi {
    CannedHttpServer http;
    // Looked up when a request comes in, so a test can change an answer between two loads.
    QHash<QString, QByteArray> answers;

    FakeApi() {
        http.listen();
        // The handler keeps `this`, so the object must stay where it was built; the tests hold it
        // by pointer.
        http.setHandler([this](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
            return answers.value(pathOf(r), CannedHttpServer::answer(404, "{}"));
        });
    }
    static QString pathOf(const CannedHttpServer::Request& r) {
        // Cuts the query off: "/api/lucky16/result?user_id=1" is looked up and counted as
        // "/api/lucky16/result".
        return QString::fromLatin1(r.target).section('?', 0, 0);
    }
    int count(const QString& path) const {
        int n = 0;
        for (const auto& r : http.requests())
            n += pathOf(r) == path;
        return n;
    }
    void answerResult(const QByteArray& body, int status = 200) {
        answers[kResultPath] = CannedHttpServer::answer(status, body);
    }
};

// Two draws, the latest (K of spades' row and column: king, spades) first with `jackpot`
// (absent when null).
QJsonObject resultAnswer(const QJsonValue& jackpot = QJsonValue::Undefined) {
    // card_index 0 and color_index 3 are what the wheels are later told to stop at, "stop1 0" and
    // "stop2 3".
    QJsonObject latest{{"id", 9},        {"period_no", 41},    {"win_number", 6}, {"card_index", 0},
                       {"color_index", 3}, {"status", 1},      {"time", "15:00"}};
    // Only Undefined leaves the key out. A JSON null would go in as null, which the reader treats
    // differently from an absent key.
    if (!jackpot.isUndefined())
        latest["jackpot"] = jackpot;
    const QJsonObject earlier{{"id", 8},          {"period_no", 40}, {"win_number", 11}, {"card_index", 3},
                              {"color_index", 2}, {"jackpot", 1},    {"status", 1},      {"time", "14:57"}};
    return QJsonObject{{"success", true}, {"message", "ok"}, {"win_amount", 0},
                       {"result_16", QJsonArray{latest, earlier}}};
}

QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// `answer` with the latest draw's `key` set to `value` (removed when Undefined).
QJsonObject withLatest(QJsonObject answer, const QString& key, const QJsonValue& value) {
    // toArray() and toObject() give copies, so the changed draw has to be put back into the array
    // and the array back into the answer.
    QJsonArray rows = answer["result_16"].toArray();
    QJsonObject latest = rows[0].toObject();
    if (value.isUndefined())
        latest.remove(key);
    else
        latest[key] = value;
    rows[0] = latest;
    answer["result_16"] = rows;
    return answer;
}

} // namespace

// Lucky 16's round: its tick table, the result request in both modes, the follow-up and the
// joker dialog, and what a page taken down is spared.
class Lucky16RoundTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeApi> api;
    // Declared after the server, so it is also destroyed before it.
    std::unique_ptr<Lucky16Stage> s;

    Lucky16Controller& c() { return *s->controller; }

    void tick(int status, int seconds, PageContext page) {
        // The payload is a JSON string that itself holds JSON text, not an object: for example
        // "{"timerBetTime":10,"timerStatus":2}".
        c().handleTick(QJsonValue(QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(seconds).arg(status)),
                       page);
    }
    void tick(int status, int seconds) { tick(status, seconds, s->context()); }

    // Starts a result request and runs the event loop until `reached` holds or the request has
    // completed (`done`).
    static QCoro::Task<> loader(Lucky16Stage* stage, int mode, bool* done) {
        // Both pointers are used again after the wait, so the stage and the caller's flag have to
        // live until the request has completed. A test that starts a load therefore waits for
        // `done` before it returns.
        co_await stage->results().lucky16ResultApi(stage->context(), mode);
        *done = true;
    }
    void startLoad(int mode, bool& done, const std::function<bool()>& reached) {
        // The returned task is dropped on purpose: the coroutine starts at once and runs on
        // without it.
        loader(s.get(), mode, &done);
        // The manual clock stands still here, so a draw stops after its wheels and the test itself
        // decides when the 4 s pass.
        QVERIFY(test::spinUntil([&] { return done || reached(); }));
    }
    void load(int mode) {
        bool done = false;
        loader(s.get(), mode, &done);
        // Unlike startLoad this moves the manual clock while it waits, so a request with a timed
        // part can run to its end.
        QVERIFY(test::runUntil(s->manual, [&] { return done; }, 5s, 100ms));
    }

private slots:
    void init() {
        // The server comes first because the stage needs its address.
        api = std::make_unique<FakeApi>();
        s = std::make_unique<Lucky16Stage>(api->http.baseUrl());
        s->profile().setBalance(Points::integer(1000));
    }
    void cleanup() {
        // The stage goes first, while the server its requests talk to still exists.
        s.reset();
        api.reset();
    }

    void tickTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("bettingTime");
        QTest::addColumn<bool>("resultShowTime");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QStringList>("wheels");
        QTest::addColumn<bool>("bookKept");
        QTest::addColumn<int>("resultRequests");
        // Before each tick: betting closed, the centre showing, a chip on the board.
        const QStringList none;
        // bettingTime is true while betting is closed, so the tick that opens betting is the one
        // that expects false.
        QTest::newRow("175 opens betting") << 1 << 175 << "PLACE YOUR CHIPS" << false << false << none << none << true << 0;
        // 176 and 174 show that the row answers to exactly 175 and not to a range around it.
        QTest::newRow("176 does nothing") << 1 << 176 << "" << true << false << none << none << true << 0;
        QTest::newRow("174 does nothing") << 1 << 174 << "" << true << false << none << none << true << 0;
        QTest::newRow("11 warns") << 1 << 11 << "" << true << false << QStringList{"assets/sound/no_more_bet.mp3"}
                                  << none << true << 0;
        // Closing sets the message, the centre's flag and the ticking sound together, but leaves
        // the chip on the board.
        QTest::newRow("10 closes betting") << 1 << 10 << "NO MORE PLAY" << true << true
                                           << QStringList{"assets/sound/tic_tic.mp3"} << none << true << 0;
        QTest::newRow("8 ticks") << 1 << 8 << "" << true << false << QStringList{"assets/sound/tic_tic.mp3"} << none
                                 << true << 0;
        // The book is dropped as the wheels start, two seconds before the result is asked for.
        QTest::newRow("draw 10 starts the wheels and drops the book")
            << 2 << 10 << "" << true << false << none << QStringList{"start1", "start2"} << false << 0;
        QTest::newRow("draw 9 does nothing") << 2 << 9 << "" << true << false << none << none << true << 0;
        QTest::newRow("draw 8 asks for the result") << 2 << 8 << "" << true << false << none << none << true << 1;
        // 175 opens betting in status 1; in status 2 the same second does nothing, so both values
        // have to match.
        QTest::newRow("betting 10 of the draw phase is no row") << 2 << 175 << "" << true << false << none << none
                                                                << true << 0;
    }
    void tickTable() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        // Paid from the 1000 set in init(), which gives the 980 checked further down.
        c().luckyAddBet(5, 20, 4, s->context());
        c().setBettingTime(true);
        c().setResultShowTime(false);
        // A failing answer lets the request be counted without any follow-up that would change the
        // wheels, the list or the flag.
        api->answerResult(json(resultAnswer()), 500);

        tick(status, seconds);
        test::advance(s->manual, 1ms, 1ms);
        // Requests run in real time, so the count below is only final once none is in flight.
        QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));

        // Both values are kept for any row, including those where the tick does nothing else.
        QCOMPARE(c().timerBetTime(), seconds);
        QCOMPARE(c().timerStatus(), status);
        QTEST(c().message(), "message");
        QTEST(c().bettingTime(), "bettingTime");
        QTEST(c().resultShowTime(), "resultShowTime");
        QTEST(s->audio.played, "sounds");
        QTEST(s->wheels, "wheels");
        QFETCH(bool, bookKept);
        QCOMPARE(c().betList().size(), bookKept ? 1 : 0);
        QCOMPARE(c().totalBet(), bookKept ? 20 : 0);
        QVERIFY(c().rowTotals().isEmpty() && (bookKept || c().singleBetLog().isEmpty()));
        // The dropped bets are not refunded: only the next profile read brings the balance.
        QCOMPARE(s->profile().balance().toDouble(), 980.0);
        QTEST(api->count(kResultPath), "resultRequests");
        // Past the 2 s a message stands, so the row expects it gone whether or not the tick had
        // set one.
        test::advance(s->manual, 2s);
        QCOMPARE(c().message(), QString());
    }

    void stopAudioAtTwo() {
        detach(AudioController::playSpinMusic("assets/sound/musicOne.mp3"));
        // The tick must not come before the music plays, or there would be no player to stop yet.
        QVERIFY(test::spinUntil([&] { return s->audio.log.contains("play 1"); }));
        tick(1, 2);
        QVERIFY(test::spinUntil([&] { return s->audio.log.contains("stop 1"); }));
        test::advance(s->manual, 2s); // the clip's length has passed
    }

    // A payload that is no tick changes nothing.
    void notATick_data() {
        QTest::addColumn<QJsonValue>("payload");
        QTest::newRow("seconds as text") << QJsonValue("{\"timerBetTime\":\"10\",\"timerStatus\":2}");
        // Cut down to 10 this would be the draw's first tick, which starts the wheels and drops
        // the book; it has to be rejected, not rounded.
        QTest::newRow("fraction") << QJsonValue("{\"timerBetTime\":10.5,\"timerStatus\":2}");
        QTest::newRow("no status") << QJsonValue("{\"timerBetTime\":10}");
        QTest::newRow("not JSON") << QJsonValue("ten");
        QTest::newRow("nothing") << QJsonValue(QJsonValue::Undefined);
    }
    void notATick() {
        QFETCH(QJsonValue, payload);
        // Gives the stored seconds a known value, 50, and keeps betting open so that the chip can
        // be placed.
        c().setData(50, 1);
        c().luckyAddBet(5, 20, 4, s->context());
        c().handleTick(payload, s->context());
        test::advance(s->manual, 1ms, 1ms);
        QCOMPARE(c().timerBetTime(), 50);
        QCOMPARE(c().betList().size(), 1);
        QVERIFY(s->wheels.isEmpty());
    }

    // The reply gives its JSON back as read: stored values under the same keys.
    void replyReadsBack() {
        // The winning number is made text here and has to come back as text, not turned into a
        // number.
        const QJsonObject answer = withLatest(resultAnswer(7), "win_number", "6");
        const lucky16::Lucky16ResultModel model = lucky16::Lucky16ResultModel::fromJson(answer);
        QCOMPARE(model.toJson(), answer);
        QCOMPARE(model.result16->first().multiplier(), 7);
        QJsonObject bare{{"success", QJsonValue::Null}};
        const lucky16::Lucky16ResultModel empty = lucky16::Lucky16ResultModel::fromJson(bare);
        QVERIFY(!empty.success && !empty.result16);
        // A missing message or win_amount is written as null, just like one that was null, while a
        // missing result_16 stays out.
        QCOMPARE(empty.toJson(), (QJsonObject{{"success", QJsonValue::Null}, {"message", QJsonValue::Null},
                                              {"win_amount", QJsonValue::Null}}));
        // Without a jackpot the multiplier is 0, which opens no joker.
        QCOMPARE(lucky16::Result16::fromJson(QJsonObject{{"card_index", 3}, {"color_index", 0}}).multiplier(), 0);
    }

    // The page's start fills the list and touches neither the wheels nor the centre's flag.
    void pageStartFillsTheList() {
        api->answerResult(json(resultAnswer(3)));
        // Set beforehand because the draw's follow-up would clear it; still true afterwards means
        // the page's start left it alone.
        c().setResultShowTime(true);
        load(1);
        QCOMPARE(s->results().results().size(), 2);
        QCOMPARE(s->results().results()[0].periodNo, QJsonValue(41));
        QCOMPARE(s->results().results()[0].rankIndex(), 0);
        QCOMPARE(s->results().results()[0].suitIndex(), 3);
        QVERIFY(s->wheels.isEmpty());
        QVERIFY(c().resultShowTime());
        QCOMPARE(api->count(kProfilePath), 0);
        QVERIFY(!s->joker());
        // The user id travels percent-encoded.
        QCOMPARE(api->http.requests().last().target, QByteArray("/api/lucky16/result?user_id=1"));
    }

    void userIdIsPercentEncoded() {
        // Sent as it stands, "&" would begin a second parameter and "#" would end the query.
        // Encoded they become %26 and %23, "=" becomes %3D and the space %20.
        s->settings.setValue("token", "7&limit=1 #");
        api->answerResult(json(resultAnswer()));
        load(1);
        QCOMPARE(api->http.requests().last().target, QByteArray("/api/lucky16/result?user_id=7%26limit%3D1%20%23"));
    }

    // The draw: wheels stop at the reply; 4 s later the list, the centre, the balance and, for a
    // multiplier with a badge, the joker for 2 s.
    void drawFollowUp_data() {
        QTest::addColumn<QJsonValue>("jackpot");
        QTest::addColumn<bool>("joker");
        // 2 and 10 are the ends of the range that has a badge; 1 and 11 lie just outside it.
        QTest::newRow("3 opens the joker") << QJsonValue(3) << true;
        QTest::newRow("10 opens the joker") << QJsonValue(10) << true;
        QTest::newRow("2 opens the joker") << QJsonValue(2) << true;
        QTest::newRow("1 opens nothing") << QJsonValue(1) << false;
        QTest::newRow("0 opens nothing") << QJsonValue(0) << false;
        QTest::newRow("11 opens nothing") << QJsonValue(11) << false;
        QTest::newRow("absent opens nothing") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void drawFollowUp() {
        QFETCH(QJsonValue, jackpot);
        QFETCH(bool, joker);
        api->answerResult(json(resultAnswer(jackpot)));
        c().setResultShowTime(true);
        bool done = false;
        // Returns as soon as the reply has stopped the wheels, with the follow-up still waiting on
        // the manual clock.
        startLoad(0, done, [&] { return !s->wheels.isEmpty(); });
        QCOMPARE(s->wheels, (QStringList{"stop1 0", "stop2 3"}));
        // At the reply only the wheels act: the list is still empty and the centre's flag still
        // set.
        QVERIFY(s->results().results().isEmpty());
        QVERIFY(c().resultShowTime());

        // 3900 ms and another 100 ms make exactly 4 s, so a follow-up that comes early is caught
        // too.
        test::advance(s->manual, 3900ms);
        QVERIFY(s->results().results().isEmpty());
        QVERIFY(!s->joker());
        test::advance(s->manual, 100ms);
        QVERIFY(test::spinUntil([&] { return done; }));
        QCOMPARE(s->results().results().size(), 2);
        QVERIFY(!c().resultShowTime());
        // The profile request goes over the real connection and needs the event loop, not the
        // manual clock.
        QVERIFY(test::spinUntil([&] { return api->count(kProfilePath) == 1; }));
        QCOMPARE(bool(s->joker()), joker);
        if (!joker)
            return;
        auto* gif = qobject_cast<JokerDialog*>(s->joker());
        QVERIFY(gif->animating());
        QCOMPARE(gif->height(), 180); // a quarter of the screen height
        // Again just short of the limit and then onto it: the joker stands at 1.9 s and is gone at
        // 2 s.
        test::advance(s->manual, 1900ms);
        QVERIFY(s->joker());
        test::advance(s->manual, 100ms);
        QVERIFY(!s->joker());
        // Only the game page is left, so closing the joker took nothing else down.
        QCOMPARE(s->nav->depth(), 1);
    }

    // Answers that cannot be used stop no wheel and leave the list; only a refusal speaks.
    void badAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QList<int>>("modes");
        // The bad answers below mostly change one thing in this good one. Its jackpot of 3 would
        // open the joker if an answer were accepted by mistake.
        const QJsonObject good = resultAnswer(3);
        QJsonObject refused = good;
        refused["success"] = false;
        refused["message"] = "Server busy";
        QJsonObject nullSuccess = good;
        // A null success counts as a refusal and its message is shown, unlike success as text,
        // which is a malformed answer and stays silent.
        nullSuccess["success"] = QJsonValue::Null;
        nullSuccess["message"] = "not yet";
        QJsonObject textSuccess = good;
        textSuccess["success"] = "true";
        QJsonObject noRows = good;
        noRows.remove("result_16");
        QJsonObject emptyRows = good;
        emptyRows["result_16"] = QJsonArray();
        QJsonObject rowNotObject = good;
        rowNotObject["result_16"] = QJsonArray{1};
        QJsonObject messageNumber = good;
        messageNumber["message"] = 5;

        QTest::newRow("refused") << json(refused) << 200 << "Server busy" << QList<int>{0, 1};
        QTest::newRow("success null") << json(nullSuccess) << 200 << "not yet" << QList<int>{0, 1};
        QTest::newRow("success as text") << json(textSuccess) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("message a number") << json(messageNumber) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("no rows") << json(noRows) << 200 << "" << QList<int>{0, 1};
        // Run for the draw only, where an empty list leaves no latest draw to stop the wheels at.
        QTest::newRow("no draw") << json(emptyRows) << 200 << "" << QList<int>{0};
        QTest::newRow("row not an object") << json(rowNotObject) << 200 << "" << QList<int>{0, 1};
        // Both indexes run from 0 to 3; 4 and, in the next row, -1 are the first values outside.
        QTest::newRow("card index 4") << json(withLatest(good, "card_index", 4)) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("colour index -1") << json(withLatest(good, "color_index", -1)) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("card index as text") << json(withLatest(good, "card_index", "2")) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("card index a fraction") << json(withLatest(good, "card_index", 1.5)) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("no colour index") << json(withLatest(good, "color_index", QJsonValue::Undefined)) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("jackpot a fraction") << json(withLatest(good, "jackpot", 2.5)) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("jackpot as text") << json(withLatest(good, "jackpot", "3")) << 200 << "" << QList<int>{0, 1};
        // A jackpot that is present but null spoils the answer, while an absent one is accepted
        // and just opens no joker.
        QTest::newRow("jackpot null") << json(withLatest(good, "jackpot", QJsonValue::Null)) << 200 << "" << QList<int>{0, 1};
        QTest::newRow("a list") << QByteArray("[1,2]") << 200 << "" << QList<int>{0, 1};
        QTest::newRow("not JSON") << QByteArray("<html>") << 200 << "" << QList<int>{0, 1};
        // The body is a good one, so it is the status alone that rejects the answer.
        QTest::newRow("status 500") << json(good) << 500 << "" << QList<int>{0, 1};
        QTest::newRow("status 400") << json(good) << 400 << "" << QList<int>{0, 1};
    }
    void badAnswers() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // A list from an earlier load.
        api->answerResult(json(resultAnswer(1)));
        // Leaves two draws, the latest with jackpot 1. The bad answers built from the good one
        // carry other jackpots, so the check for 1 below shows that the list was not replaced.
        load(1);
        QCOMPARE(s->results().results().size(), 2);
        c().setResultShowTime(true);

        api->answerResult(body, status);
        QFETCH(QList<int>, modes);
        for (int mode : modes) {
            // A new spy for each mode, so the notifications of the first load do not count for the
            // second.
            QSignalSpy changed(&s->results(), &Observable::changed);
            load(mode);
            QVERIFY(changed.count() >= 2); // at the start and when the answer was handled
            QVERIFY(s->wheels.isEmpty());
            QCOMPARE(s->results().results().size(), 2);
            QCOMPARE(s->results().results()[0].jackpot, QJsonValue(1));
            QTEST(Lucky16Stage::toastText(), "toast");
            // Longer than the 4 s of a draw's follow-up, so one started by mistake would show in
            // the checks after it.
            test::advance(s->manual, 6s);
            QVERIFY(c().resultShowTime());
            QVERIFY(!s->joker());
            QCOMPARE(api->count(kProfilePath), 0);
        }
    }

    // A page taken down during the 4 s: the game's list and flag still follow, the page is not
    // touched (no profile read through it, no joker over it).
    void followUpSparesAPageTakenDown() {
        api->answerResult(json(resultAnswer(3)));
        c().setResultShowTime(true);
        bool done = false;
        // The page has to go between the stopping of the wheels and the follow-up, so the test
        // waits for the wheels first.
        startLoad(0, done, [&] { return !s->wheels.isEmpty(); });
        QCOMPARE(s->wheels.size(), 2);
        s->takePageDown();
        test::advance(s->manual, 4s);
        QVERIFY(test::spinUntil([&] { return done; }));
        QCOMPARE(s->results().results().size(), 2);
        QVERIFY(!c().resultShowTime());
        QVERIFY(!s->joker());
        // The one route left is the page that replaced the game.
        QCOMPARE(s->nav->depth(), 1);
        QCOMPARE(api->count(kProfilePath), 0);
    }

    // A reply that comes after the page went stops no wheel (they went with it).
    void replyAfterThePageWent() {
        api->answers.clear();
        api->http.holdAll();
        bool done = false;
        // The request must have reached the server before the page goes, and its held reply is let
        // out only afterwards.
        startLoad(0, done, [&] { return api->http.heldCount() == 1; });
        s->takePageDown();
        api->http.answerHeld(CannedHttpServer::answer(200, json(resultAnswer(3))));
        QVERIFY(test::runUntil(s->manual, [&] { return done; }, 5s, 100ms));
        QVERIFY(s->wheels.isEmpty());
        QVERIFY(!s->joker());
    }

    // Ticks of a connection whose page has gone keep the book's values, but start no wheel,
    // play nothing and ask for no result.
    void ticksOfAPageGone() {
        c().luckyAddBet(5, 20, 4, s->context());
        const PageContext gone = s->context();
        s->takePageDown();
        // A usable answer is ready, so nothing but the missing page keeps the last tick from
        // asking for it.
        api->answerResult(json(resultAnswer(3)));
        tick(1, 10, gone);
        // The wheels stay still, but the book is dropped all the same: the list is empty below.
        tick(2, 10, gone);
        tick(2, 8, gone);
        test::advance(s->manual, 1ms, 1ms);
        QCOMPARE(c().timerStatus(), 2);
        QCOMPARE(c().timerBetTime(), 8);
        // Both were set by the tick at 10 s, which does its bookkeeping without a page.
        QVERIFY(c().bettingTime() && c().resultShowTime());
        QVERIFY(c().betList().isEmpty());
        QVERIFY(s->wheels.isEmpty());
        QVERIFY(s->audio.played.isEmpty());
        QCOMPARE(api->count(kResultPath), 0);
    }

    // The joker closes on a tap, and opens over nothing when the page is gone.
    void jokerTapAndGonePage() {
        c().getJokerJackPot(5, s->context());
        QWidget* joker = s->joker();
        QVERIFY(joker);
        // This click goes to the top route near its corner, the later one to the joker itself;
        // either closes it.
        QTest::mouseClick(s->nav->top(), Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!s->joker());
        c().getJokerJackPot(4, s->context());
        QVERIFY(s->joker());
        QTest::mouseClick(s->joker(), Qt::LeftButton);
        QVERIFY(!s->joker());
        // The 2 s of both closed jokers run out here. Their ends must not close whatever is on top
        // now, so the game page has to remain.
        test::advance(s->manual, 3s);
        QCOMPARE(s->nav->depth(), 1);

        const PageContext gone = s->context();
        s->takePageDown();
        c().getJokerJackPot(5, gone);
        QVERIFY(!s->joker());
    }

    // A dialog over the joker at its end: the joker goes once it is on top again.
    void jokerCoveredAtItsEnd() {
        c().getJokerJackPot(5, s->context());
        Route* cover = s->nav->showDialog(new QWidget);
        // The joker's time is up while the other dialog lies over it, so it stays for now instead
        // of closing the wrong route. Taking the cover away lets it go at once, without more time
        // passing.
        test::advance(s->manual, 2s);
        QVERIFY(s->joker());
        s->nav->popIfTop(cover);
        QVERIFY(!s->joker());
    }
};

QTEST_MAIN(Lucky16RoundTest)
#include "test_lucky16_round.moc"
