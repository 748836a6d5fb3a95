// The stand-in server's Spin to Win: bets for the open round until its draw, draws at (2, 13)
// named by wheel index or number with the wheel table's number, settlement at 9 x the stake x
// the jackpot credited at the draw, the results with the operator's win, the bet history, the
// request log's user id and the ticks under "qrv_spin" on the spin real-time server.

#include "games/common/wheel_layouts.h"
#include "http_answer.h"
#include "stand_in_server.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>

namespace {

const QString kControl = "/control/spin";
// The demo wallet after a reset. The expected balances are counted from it, so it has to match
// what the server sets.
const double kWallet = 1250;

// Takes JSON values so that the refusal rows can send an id as text or a fractional amount.
QJsonObject bet(const QJsonValue& id, const QJsonValue& amount) {
    return QJsonObject{{"game_id", id}, {"amount", amount}};
}

} // namespace

// The server and the network manager are shared by all tests, and init() runs before each function
// and data row to wipe what the one before left behind.
class TestSpinServer : public QObject {
    Q_OBJECT

private:
    vg::StandInServer server;
    QNetworkAccessManager manager{this};

    // Waits for the answer and keeps its JSON object; the HTTP status is not looked at here.
    QJsonObject get(const QString& path) {
        return vg::httpRequest(manager, "GET", server.spinUrl() + path).object();
    }
    QJsonObject post(const QString& path, const QJsonObject& body) {
        return vg::httpRequest(manager, "POST", server.spinUrl() + path,
                               QJsonDocument(body).toJson(QJsonDocument::Compact))
            .object();
    }
    void tick(int seconds, int status) {
        server.control("POST", kControl + "/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }
    // The number stays the same through the draw and grows when the next round opens, so after
    // draw() it still names the round just drawn.
    int periodNo() { return server.state().value("spin").toObject().value("periodNo").toInt(); }
    double wallet() { return server.wallet("demo").toDouble(); }
    QJsonObject placeBets(const QJsonArray& bets, const QJsonValue& user = "1") {
        return post("/api/spin/bet", QJsonObject{{"user_id", user}, {"bets", bets}});
    }
    // The draw at (2, 13), as the round reaches it.
    void draw(const QJsonObject& next = {}) {
        if (!next.isEmpty())
            server.control("POST", kControl + "/next-result", next);
        tick(15, 2);
        tick(14, 2);
        tick(13, 2);
    }
    QJsonObject results(const QString& user = "1") { return get("/api/spin/result?user_id=" + user); }

private slots:
    void initTestCase() { QVERIFY2(server.start(), "the stand-in server did not start"); }

    void init() {
        server.reset();
        // Takes the clock over before the opening tick, so that the seconds change only as the
        // tests send them.
        server.control("POST", kControl + "/manual", QJsonObject{{"manual", true}});
        tick(40, 1);
    }

    void betAcceptedOrRefused_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonArray>("bets");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        const QJsonArray two{bet(7, 20), bet(0, 10)};
        QTest::newRow("opening tick") << 40 << 1 << two << "";
        QTest::newRow("the sending tick") << 5 << 1 << two << "";
        // Status 2 does not close the betting by itself: at 15 seconds a bet still counts for this
        // round. The draw at 13 is what ends it.
        QTest::newRow("the wheel starts") << 15 << 2 << two << "";
        QTest::newRow("the whole wallet") << 30 << 1 << QJsonArray{bet(3, 1250)} << "";
        QTest::newRow("above the wallet")
            << 30 << 1 << QJsonArray{bet(3, 1000), bet(4, 251)} << "Insufficient balance";
        // The nearest values outside the range: ids run from 0 to 9, and 0 is a real bet, as the
        // first rows show with bet(0, 10).
        for (const int id : {-1, 10})
            QTest::addRow("id %d", id) << 30 << 1 << QJsonArray{bet(id, 10)} << "Invalid bet";
        QTest::newRow("id as text") << 30 << 1 << QJsonArray{bet("7", 10)} << "Invalid bet";
        QTest::newRow("amount 0") << 30 << 1 << QJsonArray{bet(7, 0)} << "Invalid amount";
        QTest::newRow("fractional amount") << 30 << 1 << QJsonArray{bet(7, 2.5)} << "Invalid amount";
        QTest::newRow("no bets") << 30 << 1 << QJsonArray{} << "No bets";
    }
    void betAcceptedOrRefused() {
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(QJsonArray, bets);
        QFETCH(QString, refusal);
        tick(seconds, status);
        const QJsonObject answer = placeBets(bets);
        // Summed for each row but used for the accepted ones only: 20 on 7 and 10 on 0 leave 1250
        // - 30 = 1220.
        double total = 0;
        for (const QJsonValue& b : bets)
            total += b.toObject().value("amount").toDouble();
        if (refusal.isEmpty()) {
            QCOMPARE(answer.value("success"), QJsonValue(true));
            QCOMPARE(wallet(), kWallet - total);
            const QJsonArray tickets = server.tickets("spin");
            QCOMPARE(tickets.size(), 1);
            QCOMPARE(tickets[0].toObject().value("period_no").toInt(), periodNo());
        } else {
            // The complete answer must match, so a refusal cannot carry other keys, and the wallet
            // must be untouched.
            QCOMPARE(answer, (QJsonObject{{"success", false}, {"message", refusal}}));
            QCOMPARE(wallet(), kWallet);
        }
    }

    // After the draw nothing is taken until the next round opens; that one's bets are its own.
    void betsUntilTheDraw() {
        const int open = periodNo();
        draw();
        QCOMPARE(placeBets({bet(1, 5)}).value("message"), QJsonValue("Betting is closed"));
        tick(1, 2);
        // Status 1 alone does not reopen the betting: a clock that comes in at 39 has missed the
        // opening tick, and bets stay refused until 40 arrives.
        tick(39, 1);
        QCOMPARE(placeBets({bet(1, 5)}).value("message"), QJsonValue("Betting is closed"));
        tick(40, 1);
        QCOMPARE(periodNo(), open + 1);
        QCOMPARE(placeBets({bet(1, 5)}).value("success"), QJsonValue(true));
        QCOMPARE(post("/api/spin/bet", QJsonObject{{"user_id", "nobody"}, {"bets", QJsonArray{bet(1, 5)}}})
                     .value("message"),
                 QJsonValue("User not found"));
    }

    // Results newest first, every value an integer, the number the wheel's at its index.
    void resultsShape() {
        draw(QJsonObject{{"win_index", 4}, {"jackpot", 3}});
        const QJsonObject answer = results();
        QCOMPARE(answer.value("success"), QJsonValue(true));
        QVERIFY(answer.value("win_amount").isDouble());
        const QJsonArray rows = answer.value("data").toArray();
        QCOMPARE(rows.size(), 10);
        // No new round has been opened since draw(), so the server's current number and that of
        // the newest row are equal.
        QCOMPARE(rows[0].toObject().value("period_no").toInt(), periodNo());
        QCOMPARE(rows[0].toObject().value("win_index").toInt(), 4);
        QCOMPARE(rows[0].toObject().value("jackpot").toInt(), 3);
        // Starts at the largest int so that the first row passes; from then on each round number
        // must be smaller than the one before, which also rules out duplicates.
        int previous = INT_MAX;
        for (const QJsonValue& v : rows) {
            const QJsonObject row = v.toObject();
            QCOMPARE(row.keys(), QStringList({"id", "jackpot", "period_no", "win_index", "win_number"}));
            for (const QString& key : row.keys()) {
                // Qt hands out JSON numbers as doubles, so a whole number is recognised by being
                // equal to its floor. A number sent as text fails on isDouble().
                const double d = row.value(key).toDouble();
                QVERIFY2(row.value(key).isDouble() && d == std::floor(d), qPrintable(key));
            }
            const int index = row.value("win_index").toInt();
            QVERIFY(index >= 0 && index <= 9);
            // The expected number comes from the game's wheel table instead of a copy in the test,
            // so the server and the wheel cannot drift apart unnoticed.
            QCOMPARE(row.value("win_number").toInt(), vg::wheels::spinToWinWheel.resultAt(index));
            QVERIFY(row.value("period_no").toInt() < previous);
            previous = row.value("period_no").toInt();
        }
    }

    void drawsByIndexOrNumber_data() {
        QTest::addColumn<QJsonObject>("next");
        QTest::addColumn<int>("index");
        QTest::newRow("index 1") << QJsonObject{{"win_index", 1}} << 1;
        // Index and number are different things: number 8 lies at index 1 and number 5 at index 9.
        // A server that mixed them up would fail on these rows.
        QTest::newRow("number 8") << QJsonObject{{"win_number", 8}} << 1;
        QTest::newRow("number 5") << QJsonObject{{"win_number", 5}} << 9;
        QTest::newRow("number 0") << QJsonObject{{"win_number", 0}} << 0;
    }
    void drawsByIndexOrNumber() {
        QFETCH(QJsonObject, next);
        QFETCH(int, index);
        draw(next);
        const QJsonObject row = results().value("data").toArray()[0].toObject();
        QCOMPARE(row.value("win_index").toInt(), index);
        QCOMPARE(row.value("win_number").toInt(), vg::wheels::spinToWinWheel.resultAt(index));
        // A repeated draw tick draws nothing more.
        tick(13, 2);
        QCOMPARE(results().value("data").toArray()[0].toObject().value("id"), row.value("id"));
    }

    void nextResultRefusesOutOfRange_data() {
        QTest::addColumn<QJsonObject>("next");
        QTest::newRow("index 10") << QJsonObject{{"win_index", 10}};
        QTest::newRow("number -1") << QJsonObject{{"win_number", -1}};
        // The multiplier is checked even when the index beside it is valid, and the last row sends
        // it without any index or number.
        QTest::newRow("jackpot 0") << QJsonObject{{"win_index", 1}, {"jackpot", 0}};
        QTest::newRow("jackpot 11") << QJsonObject{{"jackpot", 11}};
    }
    void nextResultRefusesOutOfRange() {
        QFETCH(QJsonObject, next);
        server.control("POST", kControl + "/next-result", next);
        // Holds the status of the latest control call, so it has to be read before another one is
        // made.
        QCOMPARE(server.lastControlStatus(), 400);
    }

    // A hit pays 9 x the stake x the jackpot, credited at the draw; the result tells the
    // operator's win in the newest draw.
    void settlement_data() {
        QTest::addColumn<int>("jackpot");
        QTest::addColumn<int>("won");
        QTest::newRow("no multiplier") << 1 << 90;
        // 10 staked x 9 x 2 = 180. With the 15 staked in all, the wallet ends at 1250 - 15 + 180 =
        // 1415.
        QTest::newRow("2X") << 2 << 180;
        QTest::newRow("3X") << 3 << 270;
    }
    void settlement() {
        QFETCH(int, jackpot);
        QFETCH(int, won);
        // One winning bet and one losing bet on the same ticket: only the 10 on number 7 may be
        // multiplied.
        QCOMPARE(placeBets({bet(7, 10), bet(2, 5)}).value("success"), QJsonValue(true));
        QCOMPARE(results().value("win_amount"), QJsonValue(0));
        draw(QJsonObject{{"win_number", 7}, {"jackpot", jackpot}});
        QCOMPARE(wallet(), kWallet - 15 + won);
        QCOMPARE(results().value("win_amount"), QJsonValue(won));
        // The win belongs to the user who asks: user 2 has no bets and gets 0 for the same draw.
        QCOMPARE(results("2").value("win_amount"), QJsonValue(0));
        const QJsonObject ticket = server.tickets("spin")[0].toObject();
        QCOMPARE(ticket.value("status").toInt(), 1);
        QCOMPARE(ticket.value("win_amount").toInt(), won);
    }

    void betHistory() {
        placeBets({bet(7, 10)});
        // Number 3 makes the bet on 7 lose, so the first ticket ends up settled with a win of 0.
        draw(QJsonObject{{"win_number", 3}});
        tick(1, 2);
        // Opens the second round. The bets after it go on a ticket of their own, which is still
        // waiting when the history is read.
        tick(40, 1);
        placeBets({bet(3, 20), bet(4, 5)});
        const QJsonObject answer = get("/api/spin/bet_history?limit=10&user_id=1");
        QCOMPARE(answer.value("success"), QJsonValue(true));
        QCOMPARE(answer.value("result_count"), QJsonValue(2));
        const QJsonArray rows = answer.value("data").toArray();
        QCOMPARE(rows.size(), 2);
        // Newest first; the ticket waiting for its draw has no win amount yet.
        QCOMPARE(rows[0].toObject(), (QJsonObject{{"period_no", periodNo()}, {"amount", 25}}));
        QCOMPARE(rows[1].toObject(),
                 (QJsonObject{{"period_no", periodNo() - 1}, {"amount", 10}, {"win_amount", 0}}));
        QCOMPARE(get("/api/spin/bet_history?limit=1&user_id=1").value("data").toArray().size(), 1);
        QCOMPARE(get("/api/spin/bet_history?limit=10&user_id=nobody").value("success"), QJsonValue(false));
    }

    // The result request carries the stored token: the log shows what was sent.
    void requestLogShowsTheUserId() {
        // Cleared right before the request, so that exactly one entry can be expected in the log.
        server.clearRequests();
        results("1");
        const QJsonArray log = server.requests();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].toObject().value("path").toString(), QString("/api/spin/result"));
        // The id comes back as the text "1", because query values have no number type.
        QCOMPARE(log[0].toObject().value("query").toObject().value("user_id"), QJsonValue("1"));
    }

    // The ticks go out on the spin real-time server under "qrv_spin".
    void ticksOnTheSpinServer() {
        // Opens the polling session before the tick is sent, as the server counts its connected
        // clients when it sends one. An empty address means that the session was not opened.
        const QString session = vg::openPollingSession(manager, server.realtimeSpinUrl());
        QVERIFY(!session.isEmpty());
        const QJsonObject sent =
            server.control("POST", kControl + "/tick", QJsonObject{{"timerBetTime", 40}, {"timerStatus", 1}})
                .toObject();
        QCOMPARE(sent.value("clients"), QJsonValue(1));
        // The event's argument is JSON text inside a string, so its quotes are escaped, and the
        // keys must come in this order.
        const QByteArray packet = "42[\"qrv_spin\",\"{\\\"timerBetTime\\\":40,\\\"timerStatus\\\":1}\"]";
        const vg::HttpAnswer answer = vg::httpRequest(manager, "GET", session);
        QVERIFY2(answer.body.contains(packet), answer.body.constData());
    }

    // The clock runs by itself from 40 down in the betting phase and 15 down in the draw.
    void automaticClock() {
        server.control("POST", kControl + "/manual", QJsonObject{{"manual", false}});
        // Keeps the event loop running while it asks for the state again and again, for at most
        // three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(server.state().value("spin").toObject().value("timerBetTime").toInt() == 40,
                                 3000);
        QCOMPARE(server.state().value("spin").toObject().value("timerStatus").toInt(), 1);
        // Hands the clock back to manual ticks, so that it does not run on after this test.
        server.control("POST", kControl + "/manual", QJsonObject{{"manual", true}});
    }
};

// A QCoreApplication is enough here, as the tests need an event loop and the network but no
// window.
QTEST_GUILESS_MAIN(TestSpinServer)
#include "test_spin_server.moc"
