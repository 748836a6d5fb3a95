/*
 * The game's controller and view models run against a local server, and each test compares both
 * ends: the requests, tickets and wallet the server holds, and the board, toasts, print jobs and
 * profile on the page. One server lives for the whole run and is reset before each test, while
 * stage() builds a new page on it. A prepared answer has to be registered before the request it is
 * meant for. Two kinds of time are mixed: replies arrive in real time and are awaited with
 * spinUntil, while the page's timers move with test::advance, except in leaving(), which asks for
 * real time.
 */
#include "common/async_test.h"
#include "common/stand_in_log.h"
#include "framework/async.h"
#include "lucky_new_fixture.h"
#include "support/stand_in_server.h"
#include "unit/printing/toast_timeline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace vg;
using vg::test::LuckyNewStage;
using vg::test::pairsOf;

using Bets = QList<QPair<int, int>>;

namespace {

const QString kBetPath = "/api/luckycard/bet";
const QString kResultPath = "/api/luckycard/result";
// Canned acceptance with the message for the toast and the fields a ticket needs. The tests that
// use it do not look at the server's own tickets or wallet; those that do let the server decide or
// give a different body.
const QString kAccepted = "{\"success\":true,\"message\":\"Bet placed successfully\",\"period_no\":812,"
                          "\"ticket_id\":\"0045\",\"ticket_time\":\"2024-05-01 14:05:50\"}";
// A draw row as the server sends it. resultLoad_data edits copies by text and relies on card_index
// 2, color_index 3, win_number 9 and jackpot 1. QString::replace changes nothing when the text is
// not found, so a changed row would leave those cases testing the plain row.
const QString& kRow = test::kDrawRow;

using test::winPopUp;

} // namespace

// Lucky Card New's requests against the stand-in server: bets, the claim, results and leaving,
// where this game differs from Lucky 12.
class LuckyNewServerTest : public QObject {
    Q_OBJECT
    StandInServer server;
    // Passed to stageOn for every stage, then compared with the id the bet view model holds.
    QString deviceId;

    // The caller owns the page, so it goes away at the end of the test while the server stays up.
    std::unique_ptr<LuckyNewStage> stage(bool realTime = false) {
        return test::stageOn<test::LuckyNewGame>(server, realTime, deviceId);
    }

    QJsonArray requestsTo(const QString& path) { return test::requestsTo(server, path); }

    // The delay passes in real time and keeps the request open, so that a test can change the
    // board before the answer comes.
    void answerBets(const QString& body, int delayMs = 0) {
        QJsonObject f{{"path", kBetPath}, {"body", body}};
        if (delayMs > 0)
            f.insert("delayMs", delayMs);
        server.fault(f);
    }

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    // Qt Test calls this before each data row as well, so no row inherits tickets, wallet changes
    // or prepared answers from the one before.
    void init() {
        server.reset();
        server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", true}});
        // Cleared last, so that the request counts start from zero for the test itself.
        server.clearRequests();
    }

    void acceptedBetPrintsAndRereadsTheProfile() {
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        // Game id and points are what the request carries. The third number, 0 here and 8 for the
        // next bet, appears neither in the body nor in the compared pairs.
        c.luckyAddBet(9, 10, 0, s->context());
        c.luckyAddBet(1, 2, 8, s->context());
        c.setData(5, 1);
        answerBets(kAccepted);
        // runTask returns when the task is done, so the request and the board can be checked at
        // once. The print job is still polled for, as it may come later.
        test::runTask(s->bet().lucky12BetApiTask(c.cardBets(), s->context()));

        const QJsonArray posts = requestsTo(kBetPath);
        QCOMPARE(posts.size(), 1);
        // Compared as raw text, so key order and types matter: user_id is a string, while game ids
        // and amounts are numbers.
        QCOMPARE(posts[0].toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"bets\":[{\"game_id\":9,\"amount\":10},{\"game_id\":1,\"amount\":2}],"
                         "\"drawtime\":\"02:06\"}"));
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 0);
        QVERIFY(c.cardBets().isEmpty());
        QCOMPARE(c.totalPlay(), 0);
        // The accepted bets have moved from the board to printBets, in the order they were placed.
        QCOMPARE(pairsOf(c.printBets()), (Bets{{9, 10}, {1, 2}}));
        QVERIFY(test::spinUntil([&] { return s->printers.jobs("TM-T20").size() == 1; }));
        QCOMPARE(requestsTo("/api/profile/1").size(), 1);
        QVERIFY(!s->bet().loading());
        QCOMPARE(s->bet().deviceId(), std::optional<QString>(deviceId));

        // REPEAT is offered with the same taps.
        c.repeatLastBets(s->context());
        QCOMPARE(pairsOf(c.cardBets()), (Bets{{9, 10}, {1, 2}}));
    }

    // A refusal shows nothing at all, unlike Lucky 12; the bets stay for another press.
    void refusedBetIsSilent_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("refused") << "{\"success\":false,\"message\":\"Betting is closed\"}" << 200;
        // Only the boolean true accepts a bet; the text "true" counts as a refusal.
        QTest::newRow("success as text") << "{\"success\":\"true\",\"message\":\"ok\"}" << 200;
        QTest::newRow("no message") << "{\"success\":false}" << 200;
        // A 400 or 404 is the server's answer too.
        QTest::newRow("400") << "{\"message\":\"Bad bet\"}" << 400;
        // A 503 is handled differently: it may hide a sold ticket, so
        // lostAnswerWarnsAndKeepsTheBets expects a warning for it.
        QTest::newRow("404") << "{\"message\":\"Bad bet\"}" << 404;
    }
    void refusedBetIsSilent() {
        QFETCH(QString, body);
        QFETCH(int, status);
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        server.fault({{"path", kBetPath}, {"body", body}, {"status", status}});
        test::runTask(s->bet().lucky12BetApiTask(c.cardBets(), s->context()));
        QCOMPARE(requestsTo(kBetPath).size(), 1);
        QVERIFY(LuckyNewStage::toastText().isEmpty());
        QCOMPARE(pairsOf(c.cardBets()), (Bets{{9, 10}}));
        QCOMPARE(c.totalPlay(), 10);
        QVERIFY(!s->bet().loading());
        QVERIFY(c.printBets().isEmpty());
        // A refusal takes no points, so the balance is not read again. A lost answer does cause a
        // read.
        QCOMPARE(requestsTo("/api/profile/1").size(), 0);
        QVERIFY(server.tickets("luckycard").isEmpty());
        QCOMPARE(server.wallet("demo"), QJsonValue(1250));
    }

    // As in Lucky 12: no readable answer may still be a sold ticket. The operator is told to
    // check first (though this game shows nothing for a refusal), the balance is the server's,
    // and the bets stay on the board.
    void lostAnswerWarnsAndKeepsTheBets_data() {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("hangs");
        // The kind says how the answer gets lost after the ticket has been recorded. With times at
        // 1 the fault is spent on the first request, so a repeated POST would meet the server's
        // normal handling.
        const auto lost = [](const char* kind) {
            return QJsonObject{{"path", kBetPath}, {"lost", kind}, {"times", 1}};
        };
        QTest::newRow("dropped after recording") << lost("drop") << true << false;
        QJsonObject unavailable = lost("error");
        unavailable.insert("status", 503);
        QTest::newRow("503 after recording") << unavailable << true << false;
        QTest::newRow("no answer within the limit") << lost("hang") << true << true;
        // Valid JSON, but an array. The server records nothing here, yet the page cannot tell this
        // from a sold ticket and gives the same warning.
        QTest::newRow("an answer that is not an object")
            << QJsonObject{{"path", kBetPath}, {"body", "[1]"}, {"times", 1}} << false << false;
    }

    void lostAnswerWarnsAndKeepsTheBets() {
        QFETCH(QJsonObject, fault);
        QFETCH(bool, recorded);
        QFETCH(bool, hangs);
        server.control("POST", "/control/luckycard/tick", QJsonObject{{"timerBetTime", 60}, {"timerStatus", 1}});
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        server.fault(fault);
        // Started without waiting for the end, because the hanging case has to move the clock
        // while the request is open.
        s->bet().lucky12BetApi(c.cardBets(), s->context());
        if (hangs) {
            // The ticket must be recorded before the clock moves; otherwise the limit could run
            // out before the bet has reached the server.
            QVERIFY(test::spinUntil([&] { return server.tickets("luckycard").size() == 1; }));
            // The limit is 30 s: after 29 s the page is still loading, and one more second ends
            // the request.
            test::advance(s->manual, std::chrono::seconds(29));
            QVERIFY(s->bet().loading());
            test::advance(s->manual, std::chrono::seconds(1));
        }
        QVERIFY(test::spinUntil([&] { return !s->bet().requestInFlight(); }));
        // Sent once: a POST whose connection closed without an answer is never sent again.
        QCOMPARE(requestsTo(kBetPath).size(), 1);

        QCOMPARE(LuckyNewStage::toastText(), Lucky12NewBetViewModel::answerLostNotice());
        QCOMPARE(server.tickets("luckycard").size(), recorded ? 1 : 0);
        // The wallet starts at 1250, so a recorded bet of 10 leaves 1240.
        QCOMPARE(server.wallet("demo"), QJsonValue(recorded ? 1240 : 1250));
        QCOMPARE(requestsTo("/api/profile/1").size(), 1);
        // The page shows what the profile read brought back, not a sum it worked out from the bet.
        QCOMPARE(s->profile().balance().toDouble(), recorded ? 1240.0 : 1250.0);
        QCOMPARE(pairsOf(c.cardBets()), (Bets{{9, 10}}));
        QCOMPARE(c.totalPlay(), 10);
        QVERIFY(c.printBets().isEmpty());
        QCOMPARE(s->printers.jobCount(), 0);
        QVERIFY(!s->bet().loading());
    }

    // A sold ticket that does not print: the operator reads the bet's message for its full
    // time, then the notice, in the virtual time of the page.
    void notPrintedFollowsTheBetsMessage() {
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        s->printers.failJobs(QStringLiteral("out of paper"));
        test::runTask(s->bet().lucky12BetApiTask(c.cardBets(), s->context()));
        QCOMPARE(server.tickets("luckycard").size(), 1);
        // Each entry is a toast text and how long it stood in milliseconds, with an empty text for
        // a gap. 5000 + 1000 + 5000 + 1000 fills the 12 s that are watched.
        const QList<QPair<QString, int>> seen{{"Bet placed successfully", 5000},
                                              {"", 1000},
                                              {"Ticket not printed: out of paper", 5000},
                                              {"", 1000}};
        QCOMPARE(test::toastTimeline(s->manual, std::chrono::seconds(12)), seen);
        QCOMPARE(s->printers.jobCount(), 0);
    }

    // The board was cleared while the request was out: the message, no ticket, and still one
    // profile read.
    void acceptedWhileTheBoardWasCleared() {
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        answerBets(kAccepted, 400);
        s->bet().lucky12BetApi(c.cardBets(), s->context());
        // requestInFlight is already set when the call returns, whereas loading has to be waited
        // for. The board must be cleared before the 400 ms delay is over.
        QVERIFY(s->bet().requestInFlight());
        QVERIFY(test::spinUntil([&] { return s->bet().loading(); }));
        c.clearAllBetDeduct(s->context());
        QVERIFY(test::spinUntil([&] { return !s->bet().requestInFlight(); }));
        QCOMPARE(LuckyNewStage::toastText(), QString("Bet placed successfully"));
        // That nothing prints cannot be polled for, so a short real wait gives an unwanted job
        // time to show up.
        QTest::qWait(100);
        QCOMPARE(s->printers.jobCount(), 0);
        QVERIFY(c.printBets().isEmpty());
        QCOMPARE(requestsTo("/api/profile/1").size(), 1);
        QVERIFY(!s->bet().loading());
    }

    // The profile read after an accepted bet finds the session held elsewhere: loading stays.
    void sessionLostKeepsLoading() {
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        c.luckyAddBet(9, 10, 0, s->context());
        // The other terminal logs in after the page is built and before the bet, so the session is
        // lost between the two.
        server.control("POST", "/control/login-elsewhere",
                       QJsonObject{{"username", "demo"}, {"device_id", "another-terminal"}});
        // With the acceptance canned, it is the profile read that meets the lost session, not the
        // bet.
        answerBets(kAccepted);
        test::runTask(s->bet().lucky12BetApiTask(c.cardBets(), s->context()));
        QCOMPARE(requestsTo("/api/profile/1").size(), 1);
        QVERIFY(s->bet().loading());
    }

    // Bet and Enter while a request is out send nothing more; the ticket prints the bets that
    // were sent, not what the board holds when the answer comes.
    void oneRequestAtATimeAndTheSentBetsPrint() {
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        c.setData(50, 1);
        c.luckyAddBet(9, 10, 0, s->context());
        answerBets(kAccepted, 400);
        s->bet().lucky12BetApi(c.cardBets(), s->context());
        // The board now holds two bets while the open request carries one, so the two further
        // calls would send a different body if they were let through.
        c.luckyAddBet(1, 2, 8, s->context());
        s->bet().lucky12BetApi(c.cardBets(), s->context());
        s->bet().lucky12BetApi(c.cardBets(), s->context());
        QVERIFY(test::spinUntil([&] { return !s->bet().requestInFlight(); }));
        QCOMPARE(requestsTo(kBetPath).size(), 1);
        QCOMPARE(pairsOf(c.printBets()), (Bets{{9, 10}}));
        QVERIFY(test::spinUntil([&] { return s->printers.jobs("TM-T20").size() == 1; }));
        const QByteArray ticket = s->printers.jobs("TM-T20").first();
        // J-H is game id 9 and K-H is game id 1, the bet added too late. The names stand as plain
        // text in the job, so no decoding is needed.
        QVERIFY(ticket.contains("J-H"));
        QVERIFY(!ticket.contains("K-H"));
    }

    // The (1, 120) tick claims on this game's path; the (2, 8) tick fetches this game's result.
    void ticksReachThisGamesEndpoints() {
        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        server.fault({{"path", "/api/luckycard/claim_winning"}, {"body", "{\"success\":true}"}});
        server.fault({{"path", kResultPath}, {"body", "{\"success\":false}"}});
        // The spy is attached before the tick so that it misses no change. The test waits for the
        // second change before it counts requests.
        QSignalSpy claim(&appInstance<ClaimLucky12NewViewModel>(), &Observable::changed);
        // onTick takes the timer value first and the status second, the reverse of the pairs in
        // the comment above.
        c.onTick(120, 1, s->context());
        test::advance(s->manual, std::chrono::milliseconds(1), std::chrono::milliseconds(1));
        QVERIFY(test::spinUntil([&] { return claim.count() >= 2; }));
        const QJsonArray claims = requestsTo("/api/luckycard/claim_winning");
        QCOMPARE(claims.size(), 1);
        QCOMPARE(claims[0].toObject().value("body").toString(), QString("{\"user_id\":\"1\"}"));
        QCOMPARE(requestsTo("/api/claim_winning").size(), 0);
        // A successful claim is followed by a profile read, which fetches the balance from the
        // server.
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/profile/1").size() == 1; }));

        c.onTick(8, 2, s->context());
        test::advance(s->manual, std::chrono::milliseconds(1), std::chrono::milliseconds(1));
        QVERIFY(test::spinUntil([&] { return requestsTo(kResultPath).size() == 1; }));
        // With no date chosen the parameter is still sent, with nothing after the equals sign.
        QCOMPARE(requestsTo(kResultPath)[0].toObject().value("url").toString(),
                 QString("/api/luckycard/result?user_id=1&limit=10&offset=0&date="));
        QCOMPARE(requestsTo("/api/lucky12/result").size(), 0);
        QVERIFY(c.resultShowTime());
    }

    // Result answers that fail part-way: what has been done stays done, the rest is not.
    void resultLoad_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QList<int>>("stops"); // first wheel, then second
        QTest::addColumn<int>("cardIndex");
        QTest::addColumn<bool>("rowsReplaced");
        QTest::addColumn<bool>("boardOpen");
        QTest::addColumn<int>("profileReads");
        // resultLoad stores 7 beforehand, so 7 here means that the answer's amount was not taken
        // over, while 0 means that it was. In the same way a card index of 0 means that the first
        // wheel did not stop.
        QTest::addColumn<int>("winAmount");

        const auto answer = [](const QString& win, const QString& row) {
            return QString("{\"success\":true,\"message\":\"ok\",%1\"result_16\":[%2]}").arg(win, row);
        };
        QTest::newRow("refused") << "{\"success\":false,\"message\":\"No draw yet\"}"
                                 << "" << QList<int>{} << 0 << false << false << 0 << 7;
        // The amount is read last: both wheels stop, the rows are replaced, the board opens and
        // the profile is read before 12.5 fails as a whole number, so the old 7 stays.
        QTest::newRow("win amount with a fraction")
            << answer("\"win_amount\":12.5,", kRow) << "An error occurred" << QList<int>{2, 3} << 2 << true << true
            << 1 << 7;
        QTest::newRow("empty list") << answer("\"win_amount\":5,", "") << "An error occurred" << QList<int>{} << 0
                                    << false << false << 0 << 7;
        // A missing colour is noticed after the first wheel has stopped at 2, so that stop and the
        // card index remain while nothing later happens.
        QTest::newRow("colour index missing")
            << answer("\"win_amount\":5,", QString(kRow).replace(",\"color_index\":3", ""))
            << "An error occurred" << QList<int>{2} << 2 << false << false << 0 << 7;
        // The plain course: card_index 2 stops the first wheel, color_index 3 the second, and a
        // win of 0 shows no pop-up.
        QTest::newRow("no win") << answer("\"win_amount\":0,", kRow) << "" << QList<int>{2, 3} << 2 << true
                                << true << 1 << 0;
        // Card and colour indexes stop the wheels: one outside its table fails the answer before
        // anything moves. A winning card or multiplier outside the tables is a draw all the same.
        QTest::newRow("card index outside the table")
            << answer("\"win_amount\":0,", QString(kRow).replace("\"card_index\":2", "\"card_index\":3"))
            << "An error occurred" << QList<int>{} << 0 << false << false << 0 << 7;
        QTest::newRow("colour index outside the table")
            << answer("\"win_amount\":0,", QString(kRow).replace("\"color_index\":3", "\"color_index\":4"))
            << "An error occurred" << QList<int>{} << 0 << false << false << 0 << 7;
        // Bets use card numbers from 1 to 12, so these two lie just outside on either side.
        for (const char* value : {"0", "13"})
            QTest::newRow(qPrintable(QString("winning card %1").arg(value)))
                << answer("\"win_amount\":0,", QString(kRow).replace("\"win_number\":9",
                                                                      QString("\"win_number\":%1").arg(value)))
                << "" << QList<int>{2, 3} << 2 << true << true << 1 << 0;
        // Each value is put in as a bare JSON number. 1 is what the row already holds, so that
        // case leaves it as it was.
        for (const char* value : {"0", "1", "11", "-3", "1e9"})
            QTest::newRow(qPrintable(QString("multiplier %1").arg(value)))
                << answer("\"win_amount\":0,",
                          QString(kRow).replace("\"jackpot\":1", QString("\"jackpot\":%1").arg(value)))
                << "" << QList<int>{2, 3} << 2 << true << true << 1 << 0;
    }

    void resultLoad() {
        QFETCH(QString, body);
        QFETCH(QString, toast);
        QFETCH(QList<int>, stops);
        QFETCH(int, cardIndex);
        QFETCH(bool, rowsReplaced);
        QFETCH(bool, boardOpen);
        QFETCH(int, profileReads);
        QFETCH(int, winAmount);

        auto s = stage();
        LuckyCardNewController& c = *s->controller;
        QList<int> stopped;
        // Both wheels append to one list, so comparing it with {2, 3} checks their order as well
        // as their positions.
        c.setLucky12NewStopWheel([&](int i) { stopped << i; });
        c.setLucky12NewSecondStopWheel([&](int i) { stopped << i; });
        // Both flags start as true, which is the closed board; a finished result has to turn both
        // to false.
        c.setSliderTime(true);
        c.setBettingTime(true);
        auto& results = s->results();
        results.setWinAmount(7);
        lucky_new::Result16 old;
        // Period 1 marks the old rows and the server's row has period 5, so the first row tells
        // whether the list was replaced.
        old.periodNo = 1;
        results.setListData({old});
        server.fault({{"path", kResultPath}, {"body", body}});

        bool finished = false;
        // The lambda is kept in a named variable because the coroutine reaches its captures
        // through the lambda object, which must live until the coroutine is done.
        auto run = [&]() -> QCoro::Task<> {
            co_await results.lucky12ResultApi(s->context(), QString(), 0);
            finished = true;
        };
        auto w = run();
        // An answer that fails early finishes without stopping a wheel; one that gets further
        // stops the wheels and then waits.
        QVERIFY(test::spinUntil([&] { return finished || !stopped.isEmpty(); }));
        if (!finished) {
            QCOMPARE(stopped, stops);
            // Nothing more before the 4 s are up.
            test::advance(s->manual, std::chrono::milliseconds(3900), std::chrono::milliseconds(100));
            QVERIFY(c.sliderTime() && c.bettingTime());
            QCOMPARE(results.results().first().periodNo, QJsonValue(1));
            // 3900 + 200 ms takes the clock just past the 4 s.
            test::advance(s->manual, std::chrono::milliseconds(200), std::chrono::milliseconds(100));
            QVERIFY(test::spinUntil([&] {
                // Advancing by zero runs timers that have come due since the last step without
                // moving the time, while real replies come in between the polls.
                s->manual.advance(Millis(0));
                return finished;
            }));
        }
        QCOMPARE(stopped, stops);
        QCOMPARE(c.cardIndex(), cardIndex);
        QCOMPARE(LuckyNewStage::toastText(), toast);
        QCOMPARE(results.results().first().periodNo == QJsonValue(5), rowsReplaced);
        QCOMPARE(!c.bettingTime() && !c.sliderTime(), boardOpen);
        QCOMPARE(requestsTo("/api/profile/1").size(), profileReads);
        QCOMPARE(results.winAmount(), winAmount);
        QVERIFY(!s->window->findChild<QWidget*>("winPopUp"));
    }

    // A win shows "YOU HAVE WON" above the amount on this game's board picture for 2 s.
    void winPopUp300() {
        auto s = stage();
        auto& results = s->results();
        server.fault({{"path", kResultPath},
                      {"body", QString("{\"success\":true,\"win_amount\":300,\"result_16\":[%1]}").arg(kRow)}});
        bool finished = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await results.lucky12ResultApi(s->context(), QString(), 0);
            finished = true;
        };
        auto w = run();
        // The card index changes when the first wheel stops, which is when the 4 s begin, so the
        // clock must not move before that.
        QVERIFY(test::spinUntil([&] { return s->controller->cardIndex() == 2; }));
        test::advance(s->manual, std::chrono::seconds(4), std::chrono::milliseconds(100));
        QWidget* popUp = nullptr;
        QVERIFY(test::spinUntil([&] {
            s->manual.advance(Millis(0));
            return (popUp = winPopUp(s->window.get())) != nullptr;
        }));
        QCOMPARE(popUp->property("heading").toString(), QString("YOU HAVE WON"));
        // The whole number 300 is shown with the rupee sign and two decimals.
        QCOMPARE(popUp->property("amountText").toString(), QString::fromUtf8("\u20B9300.00"));
        auto* box = popUp->findChild<QWidget*>("winBox");
        QVERIFY(box);
        // Height as well as width is a share of the screen's width: 0.45 and 0.25 of 1280 give 576
        // by 320, and the bottom margin is 64.
        QCOMPARE(box->size(), QSize(int(0.45 * 1280), int(0.25 * 1280)));
        QCOMPARE(box->layout()->contentsMargins().bottom(), int(0.05 * 1280));
        QCOMPARE(results.winAmount(), 300);
        QVERIFY(results.canShowDialogue());
        test::advance(s->manual, std::chrono::milliseconds(1900), std::chrono::milliseconds(100));
        QVERIFY(winPopUp(s->window.get()));
        // The result call stays open as long as the pop-up is shown. 1900 ms is just short of the
        // 2 s, and the next 200 ms go past them.
        QVERIFY(!finished);
        test::advance(s->manual, std::chrono::milliseconds(200), std::chrono::milliseconds(100));
        QVERIFY(test::spinUntil([&] { return finished; }));
        QVERIFY(!winPopUp(s->window.get()));
    }

    // Leaving: the game status "0" goes once; a visit that never connected leaves the audio
    // alone, a connected one stops it with the connection.
    void leaving_data() {
        QTest::addColumn<bool>("connected");
        QTest::newRow("never connected") << false;
        QTest::newRow("connected") << true;
    }
    void leaving() {
        QFETCH(bool, connected);
        auto s = stage(true);
        LuckyCardNewController& c = *s->controller;
        if (connected) {
            c.connectToServer(s->context());
            QVERIFY(c.socket());
        }
        // A clip of unknown length: nothing waits for its end after the test.
        s->audio.clipLength = std::nullopt;
        // Something has to be playing before the page is left. The call is detached, and the test
        // waits until the clip has been logged as played.
        detach(AudioController::playSpinMusic("assets/sound/musicOne.mp3"));
        QVERIFY(test::spinUntil([&] { return !s->audio.played.isEmpty(); }));
        // Starting a clip may log stops of its own, so those counted so far are subtracted from
        // the final count.
        const int stopsBefore = int(s->audio.log.filter(QRegularExpression("^stop ")).size());
        // A chip other than the first is chosen so that the return to index 0 and value 1 can be
        // seen.
        c.chipSelectIndex(3, 10);
        c.disConnectToServer(s->context());
        QVERIFY(!c.socket());
        QCOMPARE(c.chipIndex(), 0);
        QCOMPARE(c.chipValue(), 1);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/logout").size() == 1; }));
        // Leaves time for a second logout request or a late stop to arrive before either is
        // counted.
        QTest::qWait(200);
        const QJsonArray posts = requestsTo("/api/logout");
        QCOMPARE(posts.size(), 1);
        QVERIFY(posts[0].toObject().value("body").toString().contains("\"0\""));
        const int stops = int(s->audio.log.filter(QRegularExpression("^stop ")).size()) - stopsBefore;
        // Compared both ways: a connected visit must log at least one stop, and one that never
        // connected must log none.
        QCOMPARE(stops > 0, connected);
    }
};

QTEST_MAIN(LuckyNewServerTest)
#include "test_lucky_new_server.moc"
