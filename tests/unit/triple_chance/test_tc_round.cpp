/*
 * Runs the Triple Chance controller and its view models against a canned HTTP server and a
 * hand-moved clock, then compares the wheel calls, sounds, request paths, notices and balances
 * that result. Timer ticks enter through tick(), the requests they start are answered from a table
 * keyed by path, and the wheel callbacks append to one shared log that tests clear before the part
 * they measure. init() builds a new server and stage for each test, and cleanup() drains what is
 * still waiting before it destroys them. Replies need the real event loop while waits need the
 * manual clock, so tests alternate between spinning and advancing.
 */
#include "common/async_test.h"
#include "common/card_game_stage.h"
#include "unit/network/canned_http_server.h"

#include "framework/async.h"
#include "games/triple_chance/controller/printing_tc_controller.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/claim_tc_view_model.h"
#include "games/triple_chance/view_model/tc_utils.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "platform/realtime/socket_io_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using triple_chance::WinNoticeEntry;

namespace vg::test {

struct TcRoundGame {
    using Controller = TripleChanceController;
    using Results = TripleChanceResultViewModel;
    static constexpr const char* route = "/tripleChance";
    static QStringList printers() { return {}; }
    // Provided at the root and not with the page, because the results have to outlive it:
    // takenDownPageEndsTheLoad still reads results() after the page has gone.
    static void provideAppWide(Scope& root) {
        root.provide<TripleChanceResultViewModel>();
        root.provide<ClaimTCViewModel>();
        root.provide<PrintingTcController>();
    }
    static void choosePrinter() {}
};

} // namespace vg::test

namespace {

using Stage = vg::test::CardGameStage<vg::test::TcRoundGame>;

const QString kBetPath = "/api/triple_chance/bet";
const QString kResultPath = "/api/triple_chance/result";
// Spelled without the underscore the bet and result paths have. Answers are looked up by exact
// string, so "correcting" it would turn claim requests into 404s.
const QString kClaimPath = "/api/triplechance/claim_winning";
const QString kProfilePath = "/api/profile/1";
const QString kLogoutPath = "/api/logout";

QByteArray ok(const QByteArray& body) {
    return CannedHttpServer::answer(200, body);
}

QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The main game server as these tests need it: a canned answer per path (404 for the rest),
// the paths whose requests are held unanswered, and the log of paths asked for.
struct FakeGameApi {
    CannedHttpServer http;
    // Whole answers, status included, keyed by path without the query. The handler looks them up
    // when a request arrives, so a test may replace an entry right up to the call that triggers
    // the request.
    QHash<QString, QByteArray> answers;
    // Consulted as a request arrives. Clearing it lets later requests through but does not answer
    // one already waiting; that takes http.answerHeld().
    QSet<QString> held;

    // The handler captures this, so the object must stay at one address; the fixture keeps it
    // behind a unique_ptr and never copies or moves it.
    FakeGameApi() {
        http.listen();
        http.setHandler([this](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
            const QString path = pathOf(r);
            // No value means no answer yet: the request stays open and counts as in flight until
            // the test answers it.
            if (held.contains(path))
                return std::nullopt;
            return answers.value(path, CannedHttpServer::answer(404, "{}"));
        });
    }
    static QString pathOf(const CannedHttpServer::Request& r) {
        // Takes the part before the first question mark, so "/api/x?limit=10" becomes "/api/x"; a
        // target without a query comes back whole.
        return QString::fromLatin1(r.target).section('?', 0, 0);
    }
    QStringList paths() const {
        QStringList out;
        for (const auto& r : http.requests())
            out.append(pathOf(r));
        return out;
    }
    int count(const QString& path) const { return int(paths().count(path)); }
    QList<CannedHttpServer::Request> requestsTo(const QString& path) const {
        QList<CannedHttpServer::Request> out;
        for (const auto& r : http.requests())
            if (pathOf(r) == path)
                out.append(r);
        return out;
    }
};

// One draw: wheels stop at 4, 7 and 1; its win numbers are "4", "47" and "471".
QJsonObject draw() {
    return QJsonDocument::fromJson(
               "{\"id\":7,\"games_no\":1234,\"wheel1_index\":4,\"wheel1_result\":\"4\",\"wheel2_index\":7,"
               "\"wheel2_result\":\"47\",\"wheel3_index\":1,\"wheel3_result\":\"471\",\"jackpot\":2,"
               "\"status\":1,\"time\":\"2024-05-01 14:00:00\",\"wheel1win_result\":\"4\","
               "\"wheel2win_result\":\"47\",\"wheel3win_result\":\"471\"}")
        .object();
}

// A successful answer with a win of 250 (50 single, 200 double, 0 triple) and two draws.
QJsonObject resultAnswer() {
    QJsonObject second = draw();
    // The second draw differs in its game number alone, which keeps 1234 recognisable as the first
    // and latest entry.
    second["games_no"] = 1233;
    return QJsonObject{{"success", true},
                       {"message", "ok"},
                       {"win_amount", 250},
                       {"first_wheel_amount", 50},
                       {"second_wheel_amount", 200},
                       {"third_wheel_amount", 0},
                       {"result_triple_chance", QJsonArray{draw(), second}}};
}

// `patches` change the answer: "draw:KEY=JSON" or "answer:KEY=JSON" set a key of the latest
// draw or of the answer; "draw:-KEY" and "answer:-KEY" remove it.
QJsonObject patched(const QStringList& patches) {
    QJsonObject answer = resultAnswer();
    // toArray() and toObject() return copies, so changes to the latest draw have no effect on the
    // answer until they are written back below.
    QJsonArray draws = answer["result_triple_chance"].toArray();
    QJsonObject latest = draws.first().toObject();
    const auto apply = [](QJsonObject& target, const QString& change) {
        if (change.startsWith('-')) {
            target.remove(change.mid(1));
            return;
        }
        // QJsonDocument::fromJson() is used on an array here so that a bare value can be parsed
        // too: "jackpot=1" becomes "[1]" and at(0) gives the number 1, while "jackpot=\"5x\""
        // gives a text. Everything after the first equals sign belongs to the value.
        const QString value = "[" + change.section('=', 1) + "]";
        target[change.section('=', 0, 0)] = QJsonDocument::fromJson(value.toUtf8()).array().at(0);
    };
    for (const QString& patch : patches)
        if (patch.startsWith("draw:"))
            apply(latest, patch.section(':', 1));
    // The draw goes back before the answer patches run. In the other order this write would bring
    // the draws back after "answer:result_triple_chance=[]" or "answer:-result_triple_chance" had
    // taken them out.
    draws[0] = latest;
    answer["result_triple_chance"] = draws;
    for (const QString& patch : patches)
        if (patch.startsWith("answer:"))
            apply(answer, patch.section(':', 1));
    return answer;
}

} // namespace

// The Triple Chance round: its tick table, the bet submission, the result sequence with its
// win notice, the info dialog's own loads and leaving the game.
class TcRoundTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeGameApi> api;
    // Declared after api, and reset before it in cleanup(), so the stage goes first and the server
    // whose address it was given is still there while it shuts down.
    std::unique_ptr<Stage> s;
    QStringList log; // what the wheels were asked to do, in order

    TripleChanceController& c() { return *s->controller; }
    TripleChanceResultViewModel& results() { return s->results(); }

    // Wheel callbacks that write to the log, as the wheels register theirs.
    void registerWheels(TripleChanceController& controller) {
        controller.initializeWheelCallbacks();
        controller.setFirstStartWheel([this] { log << "start1"; });
        controller.setSecondStartWheel([this] { log << "start2"; });
        controller.setThirdStartWheel([this] { log << "start3"; });
        // A stop entry carries the position, so "stop2 7" is wheel 2 stopping at 7; a start entry
        // has none.
        controller.setFirstStopWheel([this](int i) { log << QString("stop1 %1").arg(i); });
        controller.setSecondStopWheel([this](int i) { log << QString("stop2 %1").arg(i); });
        controller.setThirdStopWheel([this](int i) { log << QString("stop3 %1").arg(i); });
    }

    void tick(int seconds, int status) {
        // The payload is JSON text inside a string value, not a JSON object: tick(10, 2) passes
        // the text {"timerBetTime":10,"timerStatus":2}.
        c().handleTick(
            QJsonValue(QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(seconds).arg(status)),
            s->context());
    }

    // The end of the tick's frame, then every request it started has been answered.
    void endOfFrame() {
        // The clock moves before the in-flight count is polled. Work put off to the end of the
        // frame may start requests, and polling first could see zero before they exist.
        test::advance(s->manual, 1ms, 1ms);
        // A failed QVERIFY in a helper returns from the helper alone: the test is marked failed,
        // but its remaining lines still run.
        QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));
    }

    // Runs the round's result load until it has been handled, moving virtual time only where
    // it waits on its own timers: while a request is out the clock stands still, or a slow
    // answer on a loaded machine would use up the virtual budget before the steps after it.
    void runRoundLoad(bool shouldInitialLoading = false) {
        bool done = false;
        // A coroutine lambda reaches its captures through the lambda object, so loader needs a
        // name and must live as long as the task. Calling a temporary lambda in place would leave
        // the coroutine with dangling references after its first suspension.
        auto loader = [&]() -> QCoro::Task<> {
            co_await results().tripleChanceResultApi(s->context(), QString(), 0, shouldInitialLoading);
            done = true;
        };
        auto load = loader();
        std::chrono::milliseconds spent{0};
        const bool finished = test::spinUntil(
            [&] {
                // Each poll moves the clock by at most one 100 ms step, up to 5 s in total. The
                // sequence waits 4 s, which is 40 steps, so the limit leaves a second to spare.
                // Stepping stops as soon as the load is done, which keeps a notice it has just
                // shown on screen for the checks that follow.
                if (!done && spent < 5s && NetworkApiServices::requestsInFlight() == 0) {
                    s->manual.advance(100ms);
                    spent += 100ms;
                }
                return done;
            },
            30000);
        // A load still suspended would resume into this frame once it has gone.
        if (!finished)
            qFatal("the result load did not finish");
    }

    // Null when there is no entry, when it is of another type and when it is hidden, so a test can
    // read null as "no notice on show".
    WinNoticeEntry* notice() const {
        auto* entry = qobject_cast<WinNoticeEntry*>(triple_chance::Utils::winToastEntry.data());
        return entry && !entry->isHidden() ? entry : nullptr;
    }

private slots:
    void init() {
        log.clear();
        api = std::make_unique<FakeGameApi>();
        s = std::make_unique<Stage>(api->http.baseUrl(), false, true, QStringLiteral("http://127.0.0.1:1"));
        // Read before the profile answer is built, so that the answer carries the same device id
        // the app reports for itself.
        const QString device = test::runTask(UserViewModel::getDeviceId());
        // The server's wallet of 900 differs on purpose from the local 1000 set below: a balance
        // of 900 in a test means the profile was read and applied, while 1000 less the stakes
        // means it was not.
        api->answers[kProfilePath] = ok(json(QJsonObject{
            {"success", true},
            {"data",
             QJsonObject{{"username", "demo"}, {"wallet", 900}, {"status", 1}, {"device_id", device}}}}));
        api->answers[kClaimPath] = ok("{\"success\":false}");
        // Unsuccessful by default, so a tick that starts a result load does not run the whole
        // sequence unless the test supplies a good answer.
        api->answers[kResultPath] = ok("{\"success\":false}");
        api->answers[kLogoutPath] = ok("{\"success\":true}");
        s->profile().setBalance(Points::integer(1000));
        registerWheels(c());
    }

    void cleanup() {
        // Cleared first, or a request started while draining would be held as well and the
        // in-flight count would not reach zero.
        api->held.clear();
        // answerHeld() reports whether there was a request to answer, so the empty loop runs until
        // none is left.
        while (api->http.answerHeld(CannedHttpServer::answer(500, "{}"))) {
        }
        // Whatever the test left waiting (sounds, loads, notices) runs to its end.
        for (int i = 0; i < 3; ++i) {
            // Waiting for requests and moving the clock are repeated because each can start the
            // other: an answer may begin a timed wait, and a timer may send a request. One pass of
            // 15 s already outlasts the 4 s result wait and the 10 s notice.
            QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));
            test::advance(s->manual, 15s, 500ms);
        }
        s.reset();
        api.reset();
        // These two are static and outlive the stage, so without a reset the next test would start
        // with this one's notice state.
        triple_chance::Utils::winToastEntry = nullptr;
        triple_chance::Utils::isWinToastShown = false;
    }

    void tickTable_data() {
        QTest::addColumn<QString>("payload");
        // bettingTime() is true while betting is closed. Row 1/120 goes from true to false along
        // with PLACE YOUR CHIPS, and row 1/10 from false to true along with NO MORE PLAY.
        QTest::addColumn<bool>("bettingBefore");
        QTest::addColumn<int>("seconds"); // stored afterwards
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("betting");
        QTest::addColumn<bool>("highlight"); // resultShowTime, true before
        QTest::addColumn<bool>("slider");
        QTest::addColumn<QStringList>("sounds");
        QTest::addColumn<QStringList>("wheels");
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<bool>("noticeFlag"); // winNoticeShown, true before

        // Row names follow the same pair in the opposite order, status first: "1/120" is t(120,
        // 1).
        const auto t = [](int s, int st) {
            return QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(s).arg(st);
        };
        const QStringList none;
        const QStringList tic{"assets/sound/tic_tic.mp3"};
        QTest::newRow("1/119 countdown only")
            << t(119, 1) << true << 119 << "" << true << true << false << none << none << none << true;
        // Starts closed so that the reopening shows. The highlight survives this tick and the one
        // at 110; in this table it goes at 100 and at 10.
        QTest::newRow("1/120") << t(120, 1) << true << 120 << "PLACE YOUR CHIPS" << false << true << false
                               << none << none << none << true;
        QTest::newRow("1/110 claims") << t(110, 1) << true << 110 << "PLACE YOUR CHIPS" << false << true
                                      << false << none << none << QStringList{kClaimPath} << true;
        QTest::newRow("1/100") << t(100, 1) << false << 100 << "" << false << false << false << none << none
                               << none << true;
        QTest::newRow("1/10 last call") << t(10, 1) << false << 10 << "NO MORE PLAY" << true << false << false
                                        << tic << none << none << true;
        QTest::newRow("1/8") << t(8, 1) << false << 8 << "" << false << true << false << tic << none << none
                             << true;
        // Starts closed and must stay closed: this late tick re-reads the balance and changes
        // nothing on the board.
        QTest::newRow("1/2 balance") << t(2, 1) << true << 2 << "" << true << true << false << none << none
                                     << QStringList{kProfilePath} << true;
        // The wheels are started from the third to the first, and the test compares the order as
        // well as the calls.
        QTest::newRow("2/10 wheels") << t(10, 2) << true << 10 << "" << true << true << true << none
                                     << QStringList{"start3", "start2", "start1"} << none << true;
        // Clearing the notice flag in the same tick that asks for the result is what allows the
        // new round to show a notice; winNoticeTimers relies on it.
        QTest::newRow("2/8 result") << t(8, 2) << true << 8 << "" << true << true << false << none << none
                                    << QStringList{kResultPath} << false;
        QTest::newRow("other phase") << t(10, 3) << false << 10 << "" << false << true << false << none
                                     << none << none << true;
        // A number sent as text makes the whole tick void: the stored countdown keeps its initial
        // 0 and no message, sound or request follows, although the status is valid.
        QTest::newRow("seconds as text ignored")
            << "{\"timerBetTime\":\"10\",\"timerStatus\":1}" << false << 0 << "" << false << true << false
            << none << none << none << true;
        QTest::newRow("not JSON ignored")
            << "10,1" << false << 0 << "" << false << true << false << none << none << none << true;
    }

    void tickTable() {
        QFETCH(QString, payload);
        QFETCH(bool, bettingBefore);
        c().setBettingTime(bettingBefore);
        // The highlight and the notice flag are preset to true so that a tick which clears them
        // can be told from one that leaves them alone.
        c().setResultShowTime(true);
        results().setWinNoticeShown(true);

        c().handleTick(QJsonValue(payload), s->context());
        endOfFrame();

        QTEST(c().timerBetTime(), "seconds");
        QTEST(c().message(), "message");
        QTEST(c().bettingTime(), "betting");
        QTEST(c().resultShowTime(), "highlight");
        QTEST(c().sliderTime(), "slider");
        QTEST(s->audio.played, "sounds");
        QTEST(log, "wheels");
        // The complete list of paths is compared, so a request too many fails a row just as a
        // missing one does.
        QTEST(api->paths(), "requests");
        QTEST(results().winNoticeShown(), "noticeFlag");
        // Every board message clears itself 2 s later.
        test::advance(s->manual, 2s);
        QCOMPARE(c().message(), QString());
    }

    // Bets still unsent at the draw tick go without a refund; a bet placed while the last
    // result is highlighted ends the highlight at the next tick, whatever its value.
    void unsentBetsDropAtTheDraw() {
        c().singleAddBet(5, 10, 1, s->context());
        c().singleAddBet(QString("05"), 20, 2, s->context());
        // The pool's first five, "00" to "04", on every run: a pick of "05" would merge into its entry.
        c().setRandomSource([](int) { return 0; });
        // Five picks at 2 each cost 10, which brings the stakes so far to 10 + 20 + 10 = 40.
        c().randomDoubleBets(5, 2, s->context());
        c().setResultShowTime(true);
        // 57 is a second at which no table row does anything, so the end of the highlight can be
        // put down to the bets.
        tick(57, 1);
        QVERIFY(!c().resultShowTime());
        tick(10, 1);
        // Two single bets and five random picks. The last call at 10 s closes betting but leaves
        // the book alone; it is dropped by the status 2 tick that follows.
        QCOMPARE(c().betList().size(), 7);
        tick(10, 2);
        QVERIFY(c().betList().isEmpty());
        QVERIFY(c().randomDoublePicks().isEmpty());
        QCOMPARE(c().singleTotal() + c().doubleTotal() + c().tripleTotal(), 0);
        // The 40 left the balance when the bets were placed and does not come back, so 960
        // remains. A reading of 900 would mean the server's balance had been fetched.
        QCOMPARE(s->profile().balance().toDouble(), 1000.0 - 40);
        QVERIFY(c().wheelsTurning());
    }

    void betBody() {
        c().singleAddBet(5, 10, 1, s->context());
        c().singleAddBet(QString("05"), 20, 2, s->context());
        // Row 4 of block "700" becomes ten bets of 2, the first on "740".
        c().tripleRowAddBets(4, 2, "700", s->context());
        // The drawtime check rests on these 45 s: 14:05:50 plus 55 s is 14:06:45, sent as 02:06 PM
        // with the seconds dropped.
        c().setData(45, 1);
        api->answers[kBetPath] = ok("{\"status\":200,\"message\":\"Bet placed\"}");
        test::runTask(c().betViewModel()->tripleChanceBetApiTask(c().betList(), s->context()));

        const auto posts = api->requestsTo(kBetPath);
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(posts[0].body).object();
        QCOMPARE(body.value("user_id"), QJsonValue("1"));
        // 14:05:50 + 45 s + 10 s.
        QCOMPARE(body.value("drawtime"), QJsonValue("02:06 PM"));
        const QJsonArray bets = body.value("bets").toArray();
        // Two single bets plus the ten of the row.
        QCOMPARE(bets.size(), 12);
        // game_id keeps the type the bet was placed with. QJsonValue compares types too, so the
        // number 5 and the text "05" are different here, and converting either one would fail the
        // test.
        QCOMPARE(bets[0].toObject(), (QJsonObject{{"game_id", 5}, {"amount", 10}, {"wheel_no", 1}}));
        QCOMPARE(bets[1].toObject(), (QJsonObject{{"game_id", "05"}, {"amount", 20}, {"wheel_no", 2}}));
        QCOMPARE(bets[2].toObject(),
                 (QJsonObject{{"game_id", "740"}, {"amount", 2}, {"wheel_no", 3}, {"cat_id", "700"}}));
    }

    // Only a numeric "status" of 200 accepts; every answer shows its message. A request without
    // a readable answer may have sold the ticket: the operator is told so and the balance re-read.
    // A refusal (a 400 too) keeps the book and the deducted stakes.
    void betAnswer_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("toast");
        QTest::newRow("200") << ok("{\"status\":200,\"message\":\"Bet placed\"}") << true << "Bet placed";
        // JSON has a single number type, so 200.0 is the same value as 200 and is accepted, unlike
        // the text in the next row.
        QTest::newRow("200.0") << ok("{\"status\":200.0,\"message\":\"Bet placed\"}") << true << "Bet placed";
        QTest::newRow("200 as text") << ok("{\"status\":\"200\",\"message\":\"Later\"}") << false << "Later";
        QTest::newRow("201") << ok("{\"status\":201,\"message\":\"Closed\"}") << false << "Closed";
        QTest::newRow("success without status")
            << ok("{\"success\":true,\"message\":\"Hm\"}") << false << "Hm";
        // An answer without a message shows the word "null" and not an empty toast.
        QTest::newRow("no message") << ok("{\"status\":400}") << false << "null";
        const QString lost = TripleChanceBetViewModel::answerLostNotice();
        // The HTTP status outranks the body: 200 inside a 500 answer does not accept the bet, and
        // the operator gets the lost-answer notice.
        QTest::newRow("HTTP 500") << CannedHttpServer::answer(500, "{\"status\":200}") << false << lost;
        // A 400 counts as a refusal and not as a lost answer: the toast text is empty instead of
        // the body's "x", and the balance is not read again.
        QTest::newRow("HTTP 400") << CannedHttpServer::answer(400, "{\"status\":200,\"message\":\"x\"}")
                                  << false << "";
        QTest::newRow("not JSON") << ok("<html>") << false << lost;
        QTest::newRow("a list") << ok("[200]") << false << lost;
    }

    void betAnswer() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, accepted);
        c().singleAddBet(5, 10, 1, s->context());
        // Copied before sending, because an accepted answer empties the book and moves its bets to
        // printBets().
        const QList<JsonMap> sent = c().betList();
        api->answers[kBetPath] = answer;
        test::runTask(c().betViewModel()->tripleChanceBetApiTask(c().betList(), s->context()));

        QFETCH(QString, toast);
        QCOMPARE(Stage::toastText(), toast);
        QCOMPARE(c().betList().isEmpty(), accepted);
        QCOMPARE(c().printBets(), accepted ? sent : QList<JsonMap>());
        // Whether the answer was lost is derived from the expected toast, so a new row with that
        // notice gets the balance checks below without another column.
        const bool unanswered = toast == TripleChanceBetViewModel::answerLostNotice();
        QCOMPARE(api->count(kProfilePath), accepted || unanswered ? 1 : 0);
        // Accepted or unanswered: the server's balance; refused: the stake stays deducted locally.
        QCOMPARE(s->profile().balance().toDouble(), accepted || unanswered ? 900.0 : 990.0);
        QVERIFY(!c().betViewModel()->requestInFlight());
    }

    // An accepted answer prints the copy that was sent and re-reads the balance whatever the
    // board holds by the time it arrives; a second BET while the first is out sends nothing.
    void acceptedAnswerPrintsWhatWasSent_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("nothing") << "";
        QTest::newRow("more chips") << "chips";
        QTest::newRow("CLEAR") << "clear";
        QTest::newRow("draw") << "draw";
    }

    void acceptedAnswerPrintsWhatWasSent() {
        QFETCH(QString, meanwhile);
        c().singleAddBet(5, 10, 1, s->context());
        const QList<JsonMap> sent = c().betList();
        // Holding the bet request opens a gap between sending and answering in which the board can
        // change.
        api->held.insert(kBetPath);
        TripleChanceBetViewModel& bet = *c().betViewModel();
        bet.tripleChanceBetApi(c().betList(), s->context());
        // The board is changed only after the request has reached the server, so the change cannot
        // alter what was sent.
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        if (meanwhile == "chips")
            c().singleAddBet(QString("77"), 5, 2, s->context());
        else if (meanwhile == "clear")
            c().clearAllBet(s->context());
        else if (meanwhile == "draw")
            tick(10, 2);
        // A second BET while the first is out. The request count of 1 below shows that it was
        // dropped and not queued for later.
        bet.tripleChanceBetApi(c().betList(), s->context());
        QVERIFY(bet.requestInFlight());

        api->held.clear();
        QVERIFY(api->http.answerHeld(ok("{\"status\":200,\"message\":\"Bet placed\"}")));
        QVERIFY(test::spinUntil([&] { return !bet.requestInFlight(); }));
        QCOMPARE(api->count(kBetPath), 1);
        QCOMPARE(Stage::toastText(), QString("Bet placed"));
        // In the "more chips" row the bet on "77" was placed after sending, so it is not printed,
        // yet the book still ends up empty.
        QCOMPARE(c().printBets(), sent);
        QVERIFY(c().betList().isEmpty());
        QCOMPARE(api->count(kProfilePath), 1);
        QCOMPARE(s->profile().balance().toDouble(), 900.0);
    }

    void resultQuery_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("target");
        QTest::newRow("dialog page 2")
            << "17"
            << "2024-05-01" << 10
            << "/api/triple_chance/result?user_id=17&limit=10&offset=10&date=2024-05-01";
        // An empty date is still sent, as a bare "date=" at the end of the query.
        QTest::newRow("draw tick") << "1"
                                   << "" << 0
                                   << "/api/triple_chance/result?user_id=1&limit=10&offset=0&date=";
        // Ampersands and equals signs inside a value have to become %26 and %3D; left as they are,
        // they would split the value into extra parameters.
        QTest::newRow("values encoded")
            << "a&b=c"
            << "2024-05-01&x=1" << 0
            << "/api/triple_chance/result?user_id=a%26b%3Dc&limit=10&offset=0&date=2024-"
               "05-01%26x%3D1";
    }

    void resultQuery() {
        QFETCH(QString, token);
        QFETCH(QString, date);
        QFETCH(int, offset);
        // The user_id in the query comes from this stored setting, so it must be written before
        // the load starts.
        s->settings.setValue("token", token);
        test::runTask(results().infoResultApi(s->context(), date, offset));
        const auto asked = api->requestsTo(kResultPath);
        QCOMPARE(asked.size(), 1);
        QTEST(QString::fromLatin1(asked[0].target), "target");
    }

    // The ten steps of a successful answer, in order: the wheels stop, the result is marked,
    // the loading view goes, the win numbers are set; 4 s later the strip goes and betting
    // reopens, the balance is read, then the draws, the win and the notice follow.
    void resultSequence() {
        TripleChanceController& controller = c();
        TripleChanceResultViewModel& vm = results();
        // The signal also fires for changes outside this snapshot, so a line is logged when the
        // text differs from the previous one. Win numbers not yet set print as "win //".
        QObject::connect(&controller, &Observable::changed, &controller, [&, was = QString()]() mutable {
            const QString now =
                QString("show %1 slider %2 betting %3 win %4/%5/%6")
                    .arg(controller.resultShowTime())
                    .arg(controller.sliderTime())
                    .arg(controller.bettingTime())
                    .arg(controller.win1stNumber(), controller.win2ndNumber(), controller.win3rdNumber());
            if (now != was)
                log << now;
            was = now;
        });
        // Writes to the same log as the controller's observer and the wheel callbacks, which lets
        // a single list check the order of steps across all three.
        QObject::connect(&vm, &Observable::changed, &vm, [&, was = QString()]() mutable {
            const QString now = QString("loading %1 draws %2 won %3 notice %4")
                                    .arg(vm.isLoading())
                                    .arg(vm.results().size())
                                    .arg(vm.winAmount())
                                    .arg(vm.winNoticeShown());
            if (now != was)
                log << now;
            was = now;
        });
        tick(10, 1); // betting closes
        tick(10, 2); // the wheels turn, the strip shows
        // Drops what the two ticks logged, so the expected list begins with the load itself.
        log.clear();
        api->answers[kResultPath] = ok(json(resultAnswer()));
        // Holding the profile answer stops the sequence at the balance read, which shows that the
        // load waits for it before it goes on.
        api->held.insert(kProfilePath);

        bool done = false;
        auto loader = [&]() -> QCoro::Task<> {
            co_await vm.tripleChanceResultApi(s->context(), QString(), 0, true);
            done = true;
        };
        auto load = loader();
        // The clock may not move before the answer has been handled: the 4 s wait starts only
        // then, and time advanced earlier would not count towards it.
        QVERIFY(test::spinUntil([&] { return log.contains("stop1 4"); }));
        // The wait is bracketed: 3.9 s in, the balance has not been asked for; 100 ms later, at
        // 4.0 s, the request goes out.
        test::advance(s->manual, 3900ms);
        QCOMPARE(api->count(kProfilePath), 0);
        test::advance(s->manual, 100ms);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        QVERIFY(!done);
        api->held.clear();
        QVERIFY(api->http.answerHeld(api->answers[kProfilePath]));
        QVERIFY(test::spinUntil([&] { return done; }));

        // "betting 1" means closed, so betting reopens at "betting 0", one step after the strip
        // goes. The last three lines follow the balance answer: the draws, the win of 250, then
        // the notice flag.
        QCOMPARE(log, (QStringList{
                          "loading 1 draws 0 won 0 notice 0",
                          "stop1 4",
                          "stop2 7",
                          "stop3 1",
                          "show 1 slider 1 betting 1 win //",
                          "loading 0 draws 0 won 0 notice 0",
                          "show 1 slider 1 betting 1 win 4//",
                          "show 1 slider 1 betting 1 win 4/47/",
                          "show 1 slider 1 betting 1 win 4/47/471",
                          "show 1 slider 0 betting 1 win 4/47/471",
                          "show 1 slider 0 betting 0 win 4/47/471",
                          "loading 0 draws 2 won 0 notice 0",
                          "loading 0 draws 2 won 250 notice 0",
                          "loading 0 draws 2 won 250 notice 1",
                      }));
        QCOMPARE(s->profile().balance().toDouble(), 900.0);
        QCOMPARE(controller.wheel1Index(), 4);
        QCOMPARE(controller.wheel2Index(), 7);
        QCOMPARE(controller.wheel3Index(), 1);
        QVERIFY(!controller.wheelsTurning());
        QVERIFY(vm.winNoticeShown());
        QVERIFY(notice());
        QCOMPARE(notice()->notice().winAmount, QString("250"));
        QCOMPARE(notice()->notice().rowTexts(),
                 (QStringList{"SINGLE  : 50", "DOUBLE  : 200", "TRIPLE  : 0"}));
    }

    // A notice lives 10 s; one shown 3 s after another replaces it and goes 7 s later, when the
    // first one's timer fires. A second win in the same round shows none; after the next draw
    // tick it would.
    void winNoticeTimers() {
        PageContext page = s->context();
        triple_chance::Utils::showTrChWinToast("10", "10", "0", "0", page);
        // A QPointer, because the replaced entry may be deleted or merely hidden; the check below
        // accepts either.
        QPointer<WinNoticeEntry> first = notice();
        QVERIFY(first);
        test::advance(s->manual, 3s);
        triple_chance::Utils::showTrChWinToast("20", "null", "20", "0", page);
        QCoreApplication::processEvents();
        QVERIFY(!first || first->isHidden());
        // The amounts are shown as the texts they were passed as, so "null" appears as it is.
        QCOMPARE(notice()->notice().rowTexts(),
                 (QStringList{"SINGLE  : null", "DOUBLE  : 20", "TRIPLE  : 0"}));
        // 3 s + 6.9 s = 9.9 s since the first notice, so its timer has not fired yet. The next 100
        // ms reach 10 s and take down the second one after 7 s on show.
        test::advance(s->manual, 6900ms);
        QVERIFY(notice());
        test::advance(s->manual, 100ms);
        QVERIFY(!notice());
        QVERIFY(!triple_chance::Utils::isWinToastShown);

        api->answers[kResultPath] = ok(json(resultAnswer()));
        runRoundLoad();
        QVERIFY(notice());
        test::advance(s->manual, 10s);
        QVERIFY(!notice());
        // The same winning answer again, but the flag set by the first load is still up, so no
        // second notice appears.
        runRoundLoad();
        QVERIFY(!notice());
        // This tick also starts a result load. The test checks the cleared flag alone and leaves
        // that load to cleanup().
        tick(8, 2);
        test::advance(s->manual, 1ms, 1ms);
        QVERIFY(!results().winNoticeShown());
    }

    // Every value a step needs is checked before the first step: a bad answer (or none) changes
    // nothing, and wheels the draw set turning come back to rest where they were. A multiplier
    // of any kind never fails an answer.
    void resultAnswers_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown");
        // Each row is the good answer with one change, so a failing row points at one rule.
        const auto with = [](const QStringList& patches) { return ok(json(patched(patches))); };
        QTest::newRow("good") << with({}) << true;
        QTest::newRow("jackpot 1") << with({"draw:jackpot=1"}) << true;
        QTest::newRow("jackpot 11") << with({"draw:jackpot=11"}) << true;
        QTest::newRow("jackpot as text") << with({"draw:jackpot=\"5x\""}) << true;
        QTest::newRow("no jackpot") << with({"draw:-jackpot"}) << true;
        // Wheel positions run from 0 to 9; this row and the next are the first values outside on
        // either side.
        QTest::newRow("index 10") << with({"draw:wheel3_index=10"}) << false;
        QTest::newRow("index -1") << with({"draw:wheel1_index=-1"}) << false;
        QTest::newRow("index as text") << with({"draw:wheel2_index=\"7\""}) << false;
        // A valid JSON number but not a whole one, so it is refused and not rounded to 1.
        QTest::newRow("index with a fraction") << with({"draw:wheel3_index=1.5"}) << false;
        QTest::newRow("no third index") << with({"draw:-wheel3_index"}) << false;
        QTest::newRow("no win number") << with({"draw:-wheel2win_result"}) << false;
        // Win numbers must be texts: 4 is refused where "4" passes, the reverse of the rule for
        // the wheel positions.
        QTest::newRow("win number not a text") << with({"draw:wheel1win_result=4"}) << false;
        // A win amount of the wrong type fails the whole answer, while a missing one counts as 0,
        // as winAmountAndNotice shows.
        QTest::newRow("win amount as text") << with({"answer:win_amount=\"250\""}) << false;
        QTest::newRow("wheel amount null") << with({"answer:first_wheel_amount=null"}) << false;
        QTest::newRow("no draws") << with({"answer:result_triple_chance=[]"}) << false;
        QTest::newRow("no list") << with({"answer:-result_triple_chance"}) << false;
        QTest::newRow("not successful") << with({"answer:success=false"}) << false;
        QTest::newRow("success as text") << with({"answer:success=\"true\""}) << false;
        // The body is the good answer, so the HTTP status alone causes the refusal.
        QTest::newRow("HTTP 500") << CannedHttpServer::answer(500, json(resultAnswer())) << false;
    }

    void resultAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        // The last round stopped the wheels at 1, 2 and 3; this draw set them turning.
        c().firstStop(1);
        c().secondStop(2);
        c().thirdStop(3);
        tick(10, 2);
        // Drops the stops at 1, 2 and 3 and the three starts, so what remains are the stops made
        // while the answer was handled.
        log.clear();
        api->answers[kResultPath] = answer;
        runRoundLoad(true);

        QVERIFY(!c().wheelsTurning());
        // After a bad answer each wheel is sent to its own last position, which is why the three
        // were given different ones.
        const QStringList stops = shown ? QStringList{"stop1 4", "stop2 7", "stop3 1"}
                                        : QStringList{"stop1 1", "stop2 2", "stop3 3"};
        QCOMPARE(log, stops);
        QCOMPARE(c().wheel3Index(), shown ? 1 : 3);
        QCOMPARE(c().resultShowTime(), shown);
        QCOMPARE(c().win3rdNumber(), shown ? QString("471") : QString());
        // The strip and the loading view are taken down by steps of the sequence, so after a bad
        // answer both are still up.
        QCOMPARE(c().sliderTime(), !shown);
        QCOMPARE(results().isLoading(), !shown);
        QCOMPARE(results().results().size(), shown ? 2 : 0);
        QCOMPARE(results().winAmount(), shown ? 250 : 0);
        QCOMPARE(notice() != nullptr, shown);
        // The balance read is one of those steps too, so a bad answer causes no request.
        QCOMPARE(api->count(kProfilePath), shown ? 1 : 0);
    }

    // The win shown after "WIN: " and the notice, once the sequence has run; a balance read
    // that fails stops none of the steps after it.
    void winAmountAndNotice_data() {
        QTest::addColumn<QStringList>("patches");
        QTest::addColumn<bool>("profileFails");
        QTest::addColumn<int>("won");
        QTest::addColumn<QString>("noticeAmount"); // empty: no notice
        QTest::newRow("won") << QStringList{} << false << 250 << "250";
        QTest::newRow("balance read fails") << QStringList{} << true << 250 << "250";
        QTest::newRow("nothing won") << QStringList{"answer:win_amount=0"} << false << 0 << "";
        // Without the key the win is 0 and the sequence still runs in full: the draws are replaced
        // and the balance is read.
        QTest::newRow("no win amount") << QStringList{"answer:-win_amount"} << false << 0 << "";
    }

    void winAmountAndNotice() {
        QFETCH(QStringList, patches);
        QFETCH(bool, profileFails);
        QFETCH(QString, noticeAmount);
        api->answers[kResultPath] = ok(json(patched(patches)));
        if (profileFails)
            api->answers[kProfilePath] = CannedHttpServer::answer(500, "{}");
        runRoundLoad();
        // One read in every row, the failing one included: it is neither skipped nor repeated.
        QCOMPARE(api->count(kProfilePath), 1);
        QCOMPARE(results().results().size(), 2);
        QTEST(results().winAmount(), "won");
        QCOMPARE(notice() ? notice()->notice().winAmount : QString(), noticeAmount);
        // The flag goes up only together with a notice, so a round without a win does not use up
        // the round's notice.
        QCOMPARE(results().winNoticeShown(), !noticeAmount.isEmpty());
    }

    void jackpotBadge_data() {
        QTest::addColumn<QJsonValue>("jackpot");
        QTest::addColumn<QString>("badge");
        QTest::newRow("2") << QJsonValue(2) << "assets/jackpot/2x.png";
        // 2 and 10 are the ends of the range that has a badge; 1 and 11 just outside it have none.
        QTest::newRow("10") << QJsonValue(10) << "assets/jackpot/10x.png";
        QTest::newRow("1") << QJsonValue(1) << "";
        QTest::newRow("11") << QJsonValue(11) << "";
        QTest::newRow("0") << QJsonValue(0) << "";
        QTest::newRow("2.5") << QJsonValue(2.5) << "";
        QTest::newRow("text") << QJsonValue("5") << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "";
        // 1e300 does not fit an int, and C++ leaves such a conversion undefined, so the range has
        // to be settled before any cast.
        QTest::newRow("huge") << QJsonValue(1e300) << "";
    }

    void jackpotBadge() {
        QFETCH(QJsonValue, jackpot);
        // An absent badge is turned into an empty text, so the table needs one column for both
        // cases.
        QTEST(c().jackpotBadgeOf(jackpot).value_or(QString()), "badge");
    }

    // The info dialog's loads only replace the dialog's list: no wheel, flag, wait, balance
    // or notice, and the page's draws stay.
    void dialogLoadOnlyReplacesItsList() {
        api->answers[kResultPath] = ok(json(resultAnswer()));
        runRoundLoad();
        tick(10, 2);
        // With the flag still up, a notice wrongly started by the dialog's load would be
        // suppressed and the test could not see it.
        results().setWinNoticeShown(false);
        test::advance(s->manual, 10s); // the round's notice has gone
        log.clear();
        // Game 999 and a win of 7000 differ from the round's 1234 and 250, so a value that leaks
        // into the page's state shows up.
        QJsonObject other = patched({"draw:games_no=999"});
        other["win_amount"] = 7000;
        api->answers[kResultPath] = ok(json(other));

        // Through a dialog over the page: the app-wide controller, which has no wheels.
        auto* dialog = new Page;
        s->nav->push(new Route(Route::Kind::Dialog, dialog, QString()));
        const double balance = s->profile().balance().toDouble();
        test::runTask(results().infoResultApi(PageContext(dialog), "2024-05-01", 10));

        QCOMPARE(results().infoResults().size(), 2);
        QCOMPARE(results().infoResults().first().gamesNo, QJsonValue(999));
        QCOMPARE(results().results().first().gamesNo, QJsonValue(1234));
        QVERIFY(log.isEmpty());
        QVERIFY(c().wheelsTurning());
        QVERIFY(c().sliderTime());
        QCOMPARE(results().winAmount(), 250);
        QVERIFY(!results().winNoticeShown());
        QVERIFY(!notice());
        QCOMPARE(api->count(kProfilePath), 1); // the round's own read
        QCOMPARE(s->profile().balance().toDouble(), balance);

        // Once the dialog's list is forgotten, infoResults() gives the page's own draws again,
        // here game 1234.
        results().forgetInfoResults();
        QCOMPARE(results().infoResults().first().gamesNo, QJsonValue(1234));
    }

    // Leaving: stop the audio, post "0", close the connection, drop the book without a refund
    // and reset, keeping the block on show, the random-pick marks, the win numbers and the
    // countdown. A controller that never connected leaves the same way.
    void leave_data() {
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected visit") << true;
        QTest::newRow("never connected") << false;
    }

    void leave() {
        QFETCH(bool, connected);
        // The app-wide instance has neither a connection nor registered wheels, so leaving must
        // cope without both.
        TripleChanceController& controller = connected ? c() : appInstance<TripleChanceController>();
        if (connected) {
            controller.connectToServer(s->context());
            QVERIFY(controller.socket());
        }
        // The chip, the highlight and the bets are set to something other than their state after
        // leaving, and so are the block, countdown and win number that must survive; otherwise a
        // reset could not be told from a value left alone.
        controller.setData(50, 1);
        controller.selectChips(3, 20);
        controller.updateGrid(300, 3);
        controller.setRenD(2);
        controller.setWin1stNumber("4");
        controller.setResultShowTime(true);
        controller.singleAddBet(5, 20, 1, s->context());
        controller.randomTripleBets(5, 2, "300", s->context());
        QPointer<SocketIoClient> socket = controller.socket();
        detach(AudioController::playSpinMusic("assets/sound/tic_tic.mp3"));
        // Cleared after the music has been started, so the "stop 1" found later was logged during
        // the leave.
        s->audio.log.clear();
        // Taken after the stakes were deducted, so an unchanged balance at the end means there was
        // no refund.
        const double balance = s->profile().balance().toDouble();

        controller.disConnectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return api->count(kLogoutPath) == 1; }));
        // Objects passed to deleteLater() go when the event loop handles their deferred delete.
        // Sending those events here makes the QPointer check below independent of when the loop
        // would get to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!controller.socket());
        // The controller has let go of its pointer, checked just above, and the socket object
        // itself has been destroyed.
        QVERIFY(!socket);
        QVERIFY(s->audio.log.contains("stop 1"));
        const QJsonObject post = QJsonDocument::fromJson(api->requestsTo(kLogoutPath)[0].body).object();
        QCOMPARE(post.value("status").toString(), QString("0"));
        QVERIFY(controller.betList().isEmpty());
        QVERIFY(controller.randomTriplePicks().isEmpty());
        QVERIFY(controller.printBets().isEmpty());
        QCOMPARE(controller.tripleTotal() + controller.singleTotal(), 0);
        QCOMPARE(s->profile().balance().toDouble(), balance);
        QCOMPARE(controller.selectedChipIndex(), 0);
        QCOMPARE(controller.chipAmount(), 2);
        QVERIFY(!controller.resultShowTime());
        // The wheels' callbacks are do-nothing ones now.
        log.clear();
        // Starting and stopping still report success with the empty callbacks; the log shows that
        // the old ones are no longer called.
        QVERIFY(controller.firstStart() && controller.thirdStop(6));
        QVERIFY(log.isEmpty());
        QCOMPARE(controller.blockStart(), 300);
        QCOMPARE(controller.renD(), 2);
        QCOMPARE(controller.win1stNumber(), QString("4"));
        QCOMPARE(controller.timerBetTime(), 50);
    }

    // Nothing touches a page that has been taken down: a load waiting out its 4 s ends there.
    void takenDownPageEndsTheLoad() {
        api->answers[kResultPath] = ok(json(resultAnswer()));
        tick(10, 2);
        bool done = false;
        auto loader = [&]() -> QCoro::Task<> {
            co_await results().tripleChanceResultApi(s->context(), QString(), 0);
            done = true;
        };
        auto load = loader();
        // The third stop means the answer was accepted and its first steps have run, so the page
        // is taken down during the 4 s wait and not before the answer.
        QVERIFY(test::spinUntil([&] { return log.contains("stop3 1"); }));
        // Tracked weakly, because the controller may be destroyed along with the page.
        QPointer<TripleChanceController> controller = s->controller;
        s->takePageDown();
        QVERIFY(test::runUntil(
            s->manual, [&] { return done; }, 5s, 100ms));
        // Time past the end of the load, so that a step still scheduled would have run before the
        // checks.
        test::advance(s->manual, 1s);
        QVERIFY(results().results().isEmpty());
        QCOMPARE(results().winAmount(), 0);
        QVERIFY(!notice());
        QCOMPARE(api->count(kProfilePath), 0);
        // If the controller is still alive, its strip must be on show: hiding it is the first step
        // after the wait, and that step must not have run.
        QVERIFY(!controller || controller->sliderTime());
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so the moc output has
// to be included after it; without that the meta-object is missing at link time.
QTEST_MAIN(TcRoundTest)
#include "test_tc_round.moc"
