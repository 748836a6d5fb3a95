#include "common/async_test.h"
#include "common/stand_in_log.h"
#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"
#include "lucky12_fixture.h"
#include "support/stand_in_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTcpServer>
#include <QTimer>
#include <QLabel>

using namespace vg;
using vg::test::Lucky12Stage;
using vg::test::pairsOf;

namespace {

using test::winPopUp;

// One good draw row, shared by the result tests. It holds card_index 2, color_index 3, win_number
// 9, jackpot 1 and period 5, and the data rows below rewrite single fields of it by text
// replacement, so a change in its spelling would silently turn those replacements into no-ops.
const QString& kRow = test::kDrawRow;

} // namespace

// Lucky 12's requests against the stand-in server: bets, claims, results and the rounds.
class Lucky12ServerTest : public QObject {
    Q_OBJECT
    StandInServer server;
    // Handed to every stage and later compared with the id the bet view model holds once a bet has
    // gone out.
    QString deviceId;

    // With realTime false the test owns the clock through s->manual, and a wait in the view models
    // ends only when the test advances it. Only the test of live rounds asks for real time.
    std::unique_ptr<Lucky12Stage> stage(bool realTime = false) {
        return test::stageOn<test::Lucky12Game>(server, realTime, deviceId);
    }

    QJsonArray requestsTo(const QString& path) { return test::requestsTo(server, path); }

    // Runs one result load to its end, moving virtual time only where the load waits for it.
    void driveLoad(Lucky12Stage& s, QCoro::Task<> task, const std::function<bool()>& answered) {
        // Set only after the awaited task has run to its end, so it tells a load that gave up
        // early from one still waiting on the manual clock.
        bool finished = false;
        // The closure is a named local because a coroutine lambda reads its captures through the
        // closure object after it resumes; called as a temporary, it would be gone by the time
        // finished is written.
        auto wrapper = [&]() -> QCoro::Task<> {
            co_await std::move(task);
            finished = true;
        };
        auto w = wrapper();
        // The answer comes over a real socket, so this spins in real time and leaves the manual
        // clock alone. A failed QVERIFY here returns from this helper only; the calling test still
        // goes on to its own comparisons.
        QVERIFY(test::spinUntil([&] { return finished || answered(); }));
        // A load that ended without waiting, such as one whose answer was rejected at once, needs
        // no virtual time.
        if (finished)
            return;
        // Covers the 4 s a load waits after its answer before it reopens the board and may show
        // the win.
        test::advance(s.manual, std::chrono::seconds(4));
        QVERIFY(test::spinUntil([&] {
            // A zero step lets work that became due at the present virtual moment run without
            // using up any of the pop-up's display time.
            s.manual.advance(Millis(0));
            return finished || winPopUp(s.window.get());
        }));
        if (!finished) {
            // Brackets the pop-up's 2 s: it must still be up after 1.9 s, and by 2.1 s the load,
            // which waits for it, must have finished.
            test::advance(s.manual, std::chrono::milliseconds(1900));
            QVERIFY(winPopUp(s.window.get()));
            test::advance(s.manual, std::chrono::milliseconds(200));
            QVERIFY(test::spinUntil([&] { return finished; }));
        }
    }

private slots:
    // If the server cannot start, Qt Test skips every test function, so none of them has to check
    // for it.
    void initTestCase() { QVERIFY(server.start()); }

    // Runs before each test function and again before each data row, so rows of one table cannot
    // see each other's tickets, wallet changes or faults.
    void init() {
        server.reset();
        // Manual mode stops the server's own rounds, so no tick or draw arrives in the middle of a
        // test that did not ask for one.
        server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", true}});
        // Comes last so that the exact request counts in the tests start from an empty log.
        server.clearRequests();
    }

    // Follows one accepted bet from the board to the request body, the toast, the cleared board,
    // the printer and the balance.
    void betBodyAndAcceptedTicket() {
        auto s = stage();
        Lucky12Controller& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        c.luckyAddBet(1, 4, 8, s->context());
        // Neither this call nor the third argument of luckyAddBet leaves a trace in the body
        // compared below; only the two bets with their ids and amounts do.
        c.setData(5, 1);
        // Copied before the request, because acceptance empties the board and the printed bets
        // have to equal what was on it.
        const QList<JsonMap> sent = c.cardBets();
        Lucky12BetViewModel& bet = *c.betViewModel();
        test::runTask(bet.lucky12BetApiTask(c.cardBets(), s->context()));

        const QJsonArray posts = requestsTo("/api/lucky12/bet");
        QCOMPARE(posts.size(), 1);
        // Compared as raw text, so key order and types count: user_id goes out as a string,
        // game_id and amount as numbers.
        QCOMPARE(
            posts[0].toObject().value("body").toString(),
            QString(
                "{\"user_id\":\"1\",\"bets\":[{\"game_id\":9,\"amount\":10},{\"game_id\":1,\"amount\":4}],"
                "\"drawtime\":\"02:06\"}"));
        QCOMPARE(Lucky12Stage::toastText(), QString("Bet placed successfully"));
        QVERIFY(c.cardBets().isEmpty());
        QCOMPARE(c.totalPlay(), 0);
        QCOMPARE(c.printBets(), sent);
        // The accepted bets come out of the chosen printer.
        QVERIFY(test::spinUntil([&] { return s->printers.jobs("TM-T20").size() == 1; }));
        QCOMPARE(requestsTo("/api/profile/1").size(), 1);
        QVERIFY(!bet.loading());
        QCOMPARE(bet.deviceId(), std::optional<QString>(deviceId));
        // The server took the points: the profile read brought the balance in line.
        QCOMPARE(s->profile().balance().toDouble(), 1250.0 - 14);
    }

    // A second press while the first request is out sends nothing; the ticket keeps the bets of
    // the request even when more are placed meanwhile.
    void noSecondRequestWhileOneIsOut() {
        auto s = stage();
        Lucky12Controller& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        // Holds the one answer back for 400 ms of real time, which leaves room to press again
        // while the request is out.
        server.fault({{"path", "/api/lucky12/bet"}, {"delayMs", 400}, {"times", 1}});
        Lucky12BetViewModel& bet = *c.betViewModel();
        bet.lucky12BetApi(c.cardBets(), s->context());
        // True as soon as the call returns, before the event loop has run; that is what lets two
        // presses in a row be told apart.
        QVERIFY(bet.requestInFlight());
        // This bet is added after the first request took its list, so it must not turn up in
        // printBets below.
        c.luckyAddBet(1, 2, 8, s->context());
        bet.lucky12BetApi(c.cardBets(), s->context()); // Bet again
        bet.lucky12BetApi(c.cardBets(), s->context()); // Enter
        QVERIFY(test::spinUntil([&] { return !bet.requestInFlight(); }));
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 1);
        QCOMPARE(c.printBets(), (QList<JsonMap>{{{"game_id", 9}, {"amount", 10}}}));

        // Once handled, the next press sends again.
        c.luckyAddBet(5, 2, 4, s->context());
        // The delay was armed for a single request, so this one gets the server's normal answer.
        test::runTask(bet.lucky12BetApiTask(c.cardBets(), s->context()));
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 2);
    }

    // Each row is a canned answer with the toast it must lead to; in all of them the server sells
    // nothing.
    void refusedBetKeepsTheBoard_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << "{\"success\":false,\"message\":\"Betting is closed\"}"
                                 << "Betting is closed" << 200;
        // Only the JSON value true counts as acceptance. The text "true" is treated as a refusal,
        // though its message is still shown.
        QTest::newRow("success as text") << "{\"success\":\"true\",\"message\":\"ok\"}"
                                         << "ok" << 200;
        // A missing message shows up as the literal word null, not as an empty toast.
        QTest::newRow("no message") << "{\"success\":false}"
                                    << "null" << 200;
        // A 400 or 404 is the server's answer too, shown as nothing.
        QTest::newRow("400") << "{\"success\":false,\"message\":\"Bad bet\"}" << "" << 400;
        QTest::newRow("404") << "{\"success\":false,\"message\":\"Bad bet\"}" << "" << 404;
    }

    // Sends the same board twice. The first answer is the canned refusal and must leave bets,
    // total and balance alone; the second reaches the server's normal handling and is accepted.
    void refusedBetKeepsTheBoard() {
        QFETCH(QString, body);
        QFETCH(QString, toast);
        QFETCH(int, status);
        auto s = stage();
        Lucky12Controller& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        server.fault({{"path", "/api/lucky12/bet"}, {"body", body}, {"status", status}, {"times", 1}});
        test::runTask(c.betViewModel()->lucky12BetApiTask(c.cardBets(), s->context()));
        QCOMPARE(Lucky12Stage::toastText(), toast);
        QCOMPARE(c.cardBets().size(), 1);
        QCOMPARE(c.totalPlay(), 10);
        QVERIFY(!c.betViewModel()->loading());
        QVERIFY(c.printBets().isEmpty());
        // A refusal moved no money, so the balance is not read again.
        QCOMPARE(requestsTo("/api/profile/1").size(), 0);
        QVERIFY(server.tickets("lucky12").isEmpty());
        test::runTask(c.betViewModel()->lucky12BetApiTask(c.cardBets(), s->context()));
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 2);
        QVERIFY(c.cardBets().isEmpty());
        // Sent again after a refusal: one ticket, paid once.
        QCOMPARE(server.tickets("lucky12").size(), 1);
        // 1250 at the start less one stake of 10; a refusal that had also been charged would leave
        // 1230.
        QCOMPARE(server.wallet("demo"), QJsonValue(1240));
    }

    // The server's own refusal: nothing sold, the wallet untouched, the message shown.
    void refusedByTheServer() {
        auto s = stage();
        // Only the server's wallet is lowered. The stage still lets a bet of 10 onto the board, so
        // the refusal has to come from the server's answer.
        server.setWallet("demo", 5);
        Lucky12Controller& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        test::runTask(c.betViewModel()->lucky12BetApiTask(c.cardBets(), s->context()));
        QCOMPARE(Lucky12Stage::toastText(), QString("Insufficient balance"));
        QCOMPARE(c.cardBets().size(), 1);
        QVERIFY(server.tickets("lucky12").isEmpty());
        QCOMPARE(server.wallet("demo"), QJsonValue(5));
    }

    // A request that got no readable answer may have sold the ticket: the operator is told to
    // check before sending again, the balance is the server's, and the bets stay on the board.
    void lostAnswerWarnsAndKeepsTheBets_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("recorded"); // the server sold the ticket
        QTest::addColumn<bool>("hangs");    // the request runs into the time limit
        // With a lost kind the server handles the bet and records the ticket first, then fails to
        // deliver the answer in the given way.
        const auto lost = [](const char* kind) {
            return QJsonObject{{"path", "/api/lucky12/bet"}, {"lost", kind}, {"times", 1}};
        };
        QTest::newRow("dropped after recording") << lost("drop") << true << false;
        QTest::newRow("500 after recording") << lost("error") << true << false;
        QTest::newRow("no answer within the limit") << lost("hang") << true << true;
        // A canned status or body takes the place of the server's handling, so here no ticket is
        // sold and the wallet stays at 1250. The operator sees the same notice, since the client
        // cannot tell the two situations apart.
        QTest::newRow("500 before recording")
            << QJsonObject{{"path", "/api/lucky12/bet"}, {"status", 502}, {"body", "{}"}, {"times", 1}} << false
            << false;
        QTest::newRow("an answer that is not an object")
            << QJsonObject{{"path", "/api/lucky12/bet"}, {"body", "[1]"}, {"times", 1}} << false << false;
    }

    void lostAnswerWarnsAndKeepsTheBets() {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, recorded);
        QFETCH(bool, hangs);
        auto s = stage();
        Lucky12Controller& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        server.fault(fault);
        Lucky12BetViewModel& bet = *c.betViewModel();
        // Started without waiting for it, because the hanging row needs the test to move the clock
        // while the request is still out.
        bet.lucky12BetApi(c.cardBets(), s->context());
        if (hangs) {
            // The clock moves only once the server has sold the ticket; otherwise the limit could
            // run out before the request had arrived.
            QVERIFY(test::spinUntil([&] { return server.tickets("lucky12").size() == 1; }));
            // Pins the limit at 30 s: after 29 s the request is still open with no toast, and one
            // more second ends it.
            test::advance(s->manual, std::chrono::seconds(29));
            QVERIFY(bet.requestInFlight());
            QVERIFY(Lucky12Stage::toastText().isEmpty());
            test::advance(s->manual, std::chrono::seconds(1));
        }
        QVERIFY(test::spinUntil([&] { return !bet.requestInFlight(); }));
        // Sent once: a POST whose connection closed without an answer is never sent again.
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 1);

        QCOMPARE(Lucky12Stage::toastText(), Lucky12BetViewModel::answerLostNotice());
        QCOMPARE(server.tickets("lucky12").size(), recorded ? 1 : 0);
        // With the ticket recorded the wallet is 1250 - 10 = 1240, although the client never saw
        // an acceptance.
        QCOMPARE(server.wallet("demo"), QJsonValue(recorded ? 1240 : 1250));
        // The balance was re-read: it is what the server holds.
        QCOMPARE(requestsTo("/api/profile/1").size(), 1);
        QCOMPARE(s->profile().balance().toDouble(), recorded ? 1240.0 : 1250.0);
        QCOMPARE(pairsOf(c.cardBets()), (QList<QPair<int, int>>{{9, 10}}));
        QCOMPARE(c.totalPlay(), 10);
        QVERIFY(c.printBets().isEmpty());
        // No ticket is printed without a readable acceptance, even in the rows where the server
        // did sell one.
        QCOMPARE(s->printers.jobCount(), 0);
        QVERIFY(!bet.loading());
    }

    // What a hostile or broken server may answer a bet with (a lost answer and a burst of ticks
    // have tests of their own): nothing is followed, nothing oversized is read, no markup is laid
    // out, nothing is sold or printed that the server did not sell.
    void hostileBetAnswers_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("toast"); // empty: the notice that the bet may have been placed
        // A complete, well-formed acceptance. Sent with a redirect status or padded past the size
        // limit, it would lead to a success toast and a printed ticket if the client took the body
        // at face value.
        const QString accepted = QString::fromUtf8(QJsonDocument(QJsonObject{
            {"success", true}, {"message", "Bet placed successfully"}, {"ticket_id", "700000001"},
            {"period_no", 7}, {"ticket_time", "2024-05-01T14:05:51"}}).toJson(QJsonDocument::Compact));
        // The @other and @same marks stand for addresses whose ports are known only at run time;
        // the test swaps in the real ones before arming the fault.
        const auto redirect = [&](int status, const QString& where) {
            return QJsonObject{{"path", "/api/lucky12/bet"}, {"status", status}, {"body", accepted},
                               {"headers", QJsonObject{{"Location", where}}}, {"times", 1}};
        };
        QTest::newRow("307 to another host") << redirect(307, "@other") << QString();
        QTest::newRow("308 to another host") << redirect(308, "@other") << QString();
        QTest::newRow("302 to the same host") << redirect(302, "@same") << QString();
        // The body is padded to 5 MiB, so the acceptance inside it has to be given up as a lost
        // answer.
        QTest::newRow("an acceptance larger than any answer")
            << QJsonObject{{"path", "/api/lucky12/bet"}, {"body", accepted}, {"padTo", 5 * 1024 * 1024}, {"times", 1}}
            << QString();
        QTest::newRow("markup in a refusal")
            << QJsonObject{{"path", "/api/lucky12/bet"},
                           {"body", "{\"success\":false,\"message\":\"<h1>big</h1><img src=x>\"}"},
                           {"times", 1}}
            << QString("<h1>big</h1><img src=x>");
    }

    void hostileBetAnswers() {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, toast);
        // A second listener that plays the other host. It never answers; it only has to notice
        // whether anyone connects.
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost));
        int reachedOther = 0;
        connect(&other, &QTcpServer::newConnection, this, [&] { ++reachedOther; });
        if (fault.contains("headers")) {
            const QString where = fault.value("headers").toObject().value("Location").toString();
            const QString base = where == "@other" ? QString("http://127.0.0.1:%1").arg(other.serverPort())
                                                   : server.mainUrl();
            // Replaces the whole headers object, turning the mark into a full address with the bet
            // path. Rows without headers skip this step.
            fault["headers"] = QJsonObject{{"Location", base + "/api/lucky12/bet"}};
        }
        auto s = stage();
        Lucky12Controller& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        server.fault(fault);
        Lucky12BetViewModel& bet = *c.betViewModel();
        bet.lucky12BetApi(c.cardBets(), s->context());
        QVERIFY(test::spinUntil([&] { return !bet.requestInFlight(); }));
        // The checks below count things that must not happen, so a late connection or print job
        // gets 100 ms of real time to show itself first.
        QTest::qWait(100);

        QCOMPARE(Lucky12Stage::toastText(), toast.isEmpty() ? Lucky12BetViewModel::answerLostNotice() : toast);
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        QVERIFY(label);
        // A QLabel left on its default format guesses whether text is rich, and the markup row
        // would then be laid out; plain text shows the tags as they were sent.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(reachedOther, 0);
        // Also covers the redirect to the same host: following it would put a second request for
        // this path in the log.
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 1);
        QVERIFY(server.tickets("lucky12").isEmpty());
        QCOMPARE(server.wallet("demo"), QJsonValue(1250));
        QCOMPARE(pairsOf(c.cardBets()), (QList<QPair<int, int>>{{9, 10}}));
        QVERIFY(c.printBets().isEmpty());
        QCOMPARE(s->printers.jobCount(), 0);
    }

    // Only an object whose success is true leads to a profile read; a refusal or an array leads to
    // none.
    void claimRereadsTheBalanceOnlyWhenCredited_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("profileReads");
        QTest::newRow("credited") << "{\"success\":true}" << 1;
        QTest::newRow("nothing to claim") << "{\"success\":false}" << 0;
        QTest::newRow("not an object") << "[]" << 0;
    }

    void claimRereadsTheBalanceOnlyWhenCredited() {
        QFETCH(QString, body);
        QFETCH(int, profileReads);
        auto s = stage();
        server.fault({{"path", "/api/claim_winning"}, {"body", body}});
        // This view model is the application-wide instance, not one owned by the stage, so the
        // signal spy is attached right before the run.
        auto& claim = appInstance<ClaimLucky12ViewModel>();
        QSignalSpy changed(&claim, &Observable::changed);
        test::runTask(claim.claimLucky12ApiTask(s->context()));
        // Two notifications per claim, whatever the answer was.
        QCOMPARE(changed.count(), 2);
        // The balance read may still be on its way when the claim task ends, and an expected count
        // of 0 proves something only after a pause.
        QTest::qWait(200);
        QCOMPARE(requestsTo("/api/profile/1").size(), profileReads);
        const QJsonArray posts = requestsTo("/api/claim_winning");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].toObject().value("body").toString(), QString("{\"user_id\":\"1\"}"));
    }

    // Each row gives an answer and how far the load gets with it. The order shows in the columns:
    // the wheels stop first, then the rows are replaced, then the win amount is taken over. A
    // winAmount of 7 means the value set by the test was left alone.
    void resultLoad_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QList<int>>("stops"); // first wheel, then second
        QTest::addColumn<bool>("rowsReplaced");
        QTest::addColumn<int>("winAmount");
        QTest::addColumn<QString>("popUp");

        // The win fragment brings its own trailing comma, so passing an empty string leaves the
        // field out and the JSON stays valid.
        const auto answer = [](const QString& win, const QString& row) {
            return QString("{\"success\":true,\"message\":\"ok\",%1\"result_16\":[%2]}").arg(win, row);
        };
        QTest::newRow("a win") << answer("\"win_amount\":250,", kRow) << "" << QList<int>{2, 3} << true << 250
                               << QString::fromUtf8("\u20B9250.00");
        QTest::newRow("no win") << answer("\"win_amount\":0,", kRow) << "" << QList<int>{2, 3} << true << 0
                                << "";
        QTest::newRow("refused") << "{\"success\":false,\"message\":\"No draw yet\"}"
                                 << "No draw yet" << QList<int>{} << false << 7 << "";
        QTest::newRow("refused without message") << "{\"success\":false}"
                                                 << "null" << QList<int>{} << false << 7 << "";
        QTest::newRow("empty list") << answer("\"win_amount\":5,", "") << "An error occurred" << QList<int>{}
                                    << false << 7 << "";
        // A fractional amount is turned down before anything moves, unlike a missing one, which
        // fails only after the wheels have stopped and the rows are in.
        QTest::newRow("win amount with a fraction")
            << answer("\"win_amount\":12.5,", kRow) << "An error occurred" << QList<int>{} << false << 7
            << "";
        QTest::newRow("win amount missing")
            << answer("", kRow) << "An error occurred" << QList<int>{2, 3} << true << 7 << "";
        // The card index is good, so the first wheel stops at 2; the colour then fails as text,
        // leaving the second wheel and the old rows untouched.
        QTest::newRow("colour index as text")
            << answer("\"win_amount\":5,",
                      QString(kRow).replace("\"color_index\":3", "\"color_index\":\"3\""))
            << "An error occurred" << QList<int>{2} << false << 7 << "";
        // Values outside their tables fail the answer before anything moves.
        QTest::newRow("card index outside the table")
            << answer("\"win_amount\":5,", QString(kRow).replace("\"card_index\":2", "\"card_index\":3"))
            << "An error occurred" << QList<int>{} << false << 7 << "";
        QTest::newRow("colour index outside the table")
            << answer("\"win_amount\":5,", QString(kRow).replace("\"color_index\":3", "\"color_index\":-1"))
            << "An error occurred" << QList<int>{} << false << 7 << "";
        // 4294967298 is 2^32 + 2. Cut to 32 bits it would read as 2, a valid index, so the range
        // check has to see the full number.
        QTest::newRow("card index far outside the table")
            << answer("\"win_amount\":5,", QString(kRow).replace("\"card_index\":2", "\"card_index\":4294967298"))
            << "An error occurred" << QList<int>{} << false << 7 << "";
        // A winning card that matches no card, or a multiplier without a badge, is a draw all the
        // same: the screens mark no card and show no badge.
        for (const char* value : {"0", "13", "-1", "4294967305"})
            QTest::newRow(qPrintable(QString("winning card %1").arg(value)))
                << answer("\"win_amount\":0,", QString(kRow).replace("\"win_number\":9",
                                                                      QString("\"win_number\":%1").arg(value)))
                << "" << QList<int>{2, 3} << true << 0 << "";
        // Here too 4294967298 would shrink to 2 in 32 bits. None of these values may stop the
        // load: both wheels stop and the rows are replaced, with no error toast.
        for (const char* value : {"0", "1", "11", "-3", "1e9", "4294967298", "2.5"})
            QTest::newRow(qPrintable(QString("multiplier %1").arg(value)))
                << answer("\"win_amount\":0,",
                          QString(kRow).replace("\"jackpot\":1", QString("\"jackpot\":%1").arg(value)))
                << "" << QList<int>{2, 3} << true << 0 << "";
        QTest::newRow("not an object") << "[1]"
                                       << "An error occurred" << QList<int>{} << false << 7 << "";
    }

    // Sets recognisable old values, runs one load to its end and checks which of them were
    // replaced.
    void resultLoad() {
        QFETCH(QString, body);
        QFETCH(QString, toast);
        QFETCH(QList<int>, stops);
        QFETCH(bool, rowsReplaced);
        QFETCH(int, winAmount);
        QFETCH(QString, popUp);

        auto s = stage();
        Lucky12Controller& c = *s->controller;
        QList<int> stopped;
        // Both wheels append to one list, so it records the order of the stops as well as their
        // positions.
        c.setLucky12StopWheel([&](int i) { stopped << i; });
        c.setLucky12secondStopWheel([&](int i) { stopped << i; });
        c.setSliderTime(true);
        c.setBettingTime(true);
        auto& results = s->results();
        // A marker that no answer in the table carries, which makes an untouched amount visible.
        results.setWinAmount(7);
        lucky12::Result16 old;
        // The old row has period 1 and the shared draw row period 5, which is how the check below
        // tells whether the list was replaced.
        old.periodNo = 1;
        results.setListData({old});
        server.fault({{"path", "/api/lucky12/result"}, {"body", body}});

        QString popUpText;
        // The pop-up is gone again by the time driveLoad returns, so its text is picked up by
        // polling every 5 ms while the event loop spins.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QWidget* p = winPopUp(s->window.get()))
                popUpText = p->property("amountText").toString();
        });
        watch.start(5);
        // The load counts as answered once it shows a toast or drops its loading state; from then
        // on only the manual clock can hold it up.
        driveLoad(*s, results.lucky12ResultApi(s->context(), QString(), 0, true),
                  [&] { return !Lucky12Stage::toastText().isEmpty() || !results.loading(); });

        QCOMPARE(stopped, stops);
        QCOMPARE(Lucky12Stage::toastText(), toast);
        QCOMPARE(results.results().size() == 1 && results.results()[0].periodNo == QJsonValue(5),
                 rowsReplaced);
        QCOMPARE(results.winAmount(), winAmount);
        QCOMPARE(popUpText, popUp);
        QCOMPARE(results.canShowDialogue(), !popUp.isEmpty());
        // Only a load that got its rows clears the loading screen.
        QCOMPARE(results.loading(), stops.size() < 2);
        // Two stops mean the draw was taken over: the controller holds its card and colour, and
        // both flags set before the load are cleared.
        if (stops.size() == 2) {
            QCOMPARE(c.cardIndex(), 2);
            QCOMPARE(c.colorIndex(), 3);
            QVERIFY(!c.sliderTime() && !c.bettingTime());
        }
        const QJsonArray gets = requestsTo("/api/lucky12/result");
        QCOMPARE(gets.size(), 1);
        // An empty date is still sent as an empty parameter rather than left out.
        QCOMPARE(gets[0].toObject().value("url").toString(),
                 QString("/api/lucky12/result?user_id=1&limit=10&offset=0&date="));
    }

    // The board reopens 4 s after the answer, and one round shows one pop-up.
    void followUpAndOnePopUpPerRound() {
        auto s = stage();
        Lucky12Controller& c = *s->controller;
        auto& results = s->results();
        server.fault(
            {{"path", "/api/lucky12/result"},
             {"body", QString("{\"success\":true,\"win_amount\":150,\"result_16\":[%1]}").arg(kRow)}});
        c.setSliderTime(true);
        int answers = 0;
        // The second wheel stops once for each good answer, so this counter tells when the second
        // load's answer has been handled.
        c.setLucky12secondStopWheel([&](int) { ++answers; });
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await results.lucky12ResultApi(s->context(), QString(), 0);
            finished = true;
        };
        auto w = run();
        // The card index changes as the answer is handled, so from here on the 4 s wait is
        // running.
        QVERIFY(test::spinUntil([&] { return c.cardIndex() == 2; }));
        // 3.9 s is just short of the wait and 4.1 s just past it, so the slider has to be cleared
        // in between.
        test::advance(s->manual, std::chrono::milliseconds(3900));
        QVERIFY(c.sliderTime());
        test::advance(s->manual, std::chrono::milliseconds(200));
        QVERIFY(!c.sliderTime());
        QVERIFY(test::spinUntil([&] {
            s->manual.advance(Millis(0));
            return winPopUp(s->window.get()) != nullptr;
        }));
        // The load stays open for as long as its pop-up is showing.
        QVERIFY(!finished);
        test::advance(s->manual, std::chrono::milliseconds(2100));
        QVERIFY(test::spinUntil([&] { return finished; }));
        QVERIFY(!winPopUp(s->window.get()));

        // The info dialog's load later in the round: no second pop-up.
        finished = false;
        auto again = run();
        QVERIFY(test::spinUntil([&] { return answers == 2; }));
        test::advance(s->manual, std::chrono::seconds(4));
        QVERIFY(test::spinUntil([&] {
            s->manual.advance(Millis(0));
            return finished;
        }));
        // The amount is still a win of 150, so the absence of a pop-up comes from the round having
        // shown one already and not from a zero win.
        QCOMPARE(results.winAmount(), 150);
        QVERIFY(!s->window->findChild<QWidget*>("winPopUp"));
    }

    // Leaving the page during the 4 s wait: nothing after the wait touches it.
    void pageTakenDownDuringTheWait() {
        auto s = stage();
        // Kept from before the page goes; it is used only until the card index changes and must
        // not be read after takePageDown.
        Lucky12Controller* visit = s->controller;
        auto& results = s->results();
        server.fault(
            {{"path", "/api/lucky12/result"},
             {"body", QString("{\"success\":true,\"win_amount\":150,\"result_16\":[%1]}").arg(kRow)}});
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await results.lucky12ResultApi(s->context(), QString(), 0);
            finished = true;
        };
        auto w = run();
        QVERIFY(test::spinUntil([&] { return visit->cardIndex() == 2; }));
        s->takePageDown();
        // 7 s is longer than the 4 s wait and the 2 s pop-up together, so anything still planned
        // for the page would have happened by then.
        test::advance(s->manual, std::chrono::seconds(7));
        QVERIFY(test::spinUntil([&] { return finished; }));
        QVERIFY(results.results().isEmpty());
        QCOMPARE(requestsTo("/api/profile/1").size(), 0);
        QVERIFY(!s->window->findChild<QWidget*>("winPopUp"));
        QVERIFY(Lucky12Stage::toastText().isEmpty());
    }

    // The lobby server's rounds reach a connected controller; manual mode stops them and emits
    // the ticks it is given.
    void roundsReachTheController() {
        // Undoes the manual mode set in init, so the server runs its rounds by itself before the
        // controller connects.
        server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", false}});
        auto s = stage(true);
        Lucky12Controller& c = *s->controller;
        c.connectToServer(s->context());
        QVERIFY(c.socket());
        // Status 1 with fewer than 120 on the timer shows that the countdown is really moving. The
        // limit is 8 s of real time.
        QVERIFY(test::spinUntil([&] { return c.timerStatus() == 1 && c.timerBetTime() < 120; }, 8000));

        // From here the server sends only what it is told to.
        server.control("POST", "/control/lucky12/tick",
                       QJsonObject{{"timerBetTime", 77}, {"timerStatus", 1}});
        QVERIFY(test::spinUntil([&] { return c.timerBetTime() == 77; }));
        // Longer than a second, so a round still running on the server, or a countdown kept by the
        // controller itself, would have moved the 77.
        QTest::qWait(1500);
        QCOMPARE(c.timerBetTime(), 77);

        // Disconnecting drops the socket, so the draw tick sent below must not reach the
        // controller; its timer is checked to be still at 77.
        c.disConnectToServer(s->context());
        QVERIFY(!c.socket());

        // The draw tick adds the draw's result as the newest row, consistent with its card.
        server.control("POST", "/control/lucky12/next-result",
                       QJsonObject{{"win_number", 7}, {"jackpot", 3}});
        // The status 2 tick makes the draw, so the wanted card and multiplier had to be set before
        // it.
        server.control("POST", "/control/lucky12/tick", QJsonObject{{"timerBetTime", 8}, {"timerStatus", 2}});
        const QJsonObject newest =
            server.state().value("lucky12").toObject().value("results").toArray().first().toObject();
        QCOMPARE(newest.value("win_number").toInt(), 7);
        QCOMPARE(newest.value("card_index").toInt(), 0);  // a queen
        QCOMPARE(newest.value("color_index").toInt(), 1); // diamonds
        QCOMPARE(newest.value("jackpot").toInt(), 3);
        QCOMPARE(c.timerBetTime(), 77);
        // Waits for the single logout request and lets it settle before the stage is destroyed at
        // the end of the test.
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/logout").size() == 1; }));
        QTest::qWait(100);
    }
};

// Supplies main with an application object. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(Lucky12ServerTest)
#include "test_lucky12_server.moc"
