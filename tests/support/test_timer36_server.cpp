// The stand-in server's Timer 36: bets for the open round through the (1, 8) tick, draws named by
// their wheel index, settlement of every kind of bet id with the credit at the draw, the win
// amount, the bet history and the ticks under "timer" on the spin real-time server.

#include "http_answer.h"
#include "stand_in_server.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTest>

namespace {

const QString kControl = "/control/timer36";
// The seeded balance of demo, to which each reset returns. Expected wallets are worked out from
// it.
const double kWallet = 1250;

// Takes JSON values instead of integers so that tests can also send wrong types, such as the id
// "7" or the amount 2.5.
QJsonObject bet(const QJsonValue& id, const QJsonValue& amount) {
    return QJsonObject{{"game_id", id}, {"amount", amount}};
}

// QJsonObject returns its keys in alphabetical order, so expected lists must be sorted too. A
// value that is no object gives an empty list.
QStringList keysOf(const QJsonValue& v) {
    return v.toObject().keys();
}

} // namespace

// The tests move the rounds themselves by sending ticks, so no test has to wait for real seconds
// to pass.
class TestTimer36Server : public QObject {
    Q_OBJECT

private:
    vg::StandInServer server;
    QNetworkAccessManager manager{this};

    // Drops the HTTP status and keeps the JSON object. A check on the status has to call
    // vg::httpRequest() directly.
    QJsonObject get(const QString& path) {
        return vg::httpRequest(manager, "GET", server.spinUrl() + path).object();
    }

    QJsonObject post(const QString& path, const QJsonObject& body) {
        return vg::httpRequest(manager, "POST", server.spinUrl() + path,
                               QJsonDocument(body).toJson(QJsonDocument::Compact))
            .object();
    }

    // Status 1 is the betting phase and 2 the draw phase. (1, 60) opens a new round if the current
    // one is drawn, (1, 8) is the last moment for bets, and (2, 8) draws.
    void tick(int seconds, int status) {
        server.control("POST", kControl + "/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }

    // Asks the server each time, because the number moves on with an opening tick. Tests that
    // compare across rounds store it first.
    int periodNo() { return server.state().value("timer36").toObject().value("periodNo").toInt(); }
    // The bet route refuses a round given as a number, so bets carry it as text.
    QString round() { return QString::number(periodNo()); }
    double wallet() { return server.wallet("demo").toDouble(); }

    // Bets for the round that is current at the time of the call. The answer is returned
    // unchecked, so a test that depends on the bet should look at "success".
    QJsonObject placeBets(const QJsonArray& bets, const QJsonValue& user = "1") {
        return post("/api/timer_36_bet",
                    QJsonObject{{"user_id", user}, {"games_no", round()}, {"bets", bets}});
    }

    // Draws the given number at (2, 8), after the betting phase has closed.
    void draw(int number) {
        // The number has to be set before the (2, 8) tick, which uses it. The next round is not
        // opened here; a test that goes on betting must send tick(60, 1) afterwards.
        server.control("POST", kControl + "/next-result", QJsonObject{{"number", number}});
        tick(10, 2);
        tick(8, 2);
    }

    // The newest draw comes first.
    QJsonArray lastResults() { return get("/api/timer_36_last_result").value("data").toArray(); }
    // Returned as a JSON value, so that a missing win amount stays different from a win of 0.
    QJsonValue winAmount(const QString& user = "1") {
        return get("/api/timer_36_win_amount?user_id=" + user).value("win_amount");
    }

private slots:
    void initTestCase() { QVERIFY2(server.start(), "the stand-in server did not start"); }

    // The reset comes first because it restores the seed, and the tick last, so each test and data
    // row begins in an open round with 60 s left.
    void init() {
        server.reset();
        server.control("POST", kControl + "/manual", QJsonObject{{"manual", true}});
        tick(60, 1);
    }

    // "round": the open round's number as text, the next or the last one, or the number itself.
    void betAcceptedOrRefused_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("round");
        QTest::addColumn<QJsonArray>("bets");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        // Together these cost 30, so an accepted row leaves 1250 - 30 = 1220 in the wallet.
        const QJsonArray two{bet(17, 20), bet(44, 10)};
        QTest::newRow("opening tick") << 60 << 1 << "open" << two << "";
        // The limit lies between this row and the next: a bet at 8 s is taken, one at 7 s is
        // refused although the status is still 1.
        QTest::newRow("the sending tick") << 8 << 1 << "open" << two << "";
        QTest::newRow("after the sending tick") << 7 << 1 << "open" << two << "Betting is closed";
        QTest::newRow("draw phase") << 14 << 2 << "open" << two << "Betting is closed";
        QTest::newRow("next round") << 30 << 1 << "next" << two << "Wrong round";
        QTest::newRow("last round") << 30 << 1 << "last" << two << "Wrong round";
        QTest::newRow("round as a number") << 30 << 1 << "number" << two << "Invalid round";
        // A stake equal to the balance is allowed and leaves 0. In the next row each bet alone
        // could be paid, but 1000 + 251 = 1251 is one too many, so the sum is what counts.
        QTest::newRow("the whole wallet") << 30 << 1 << "open" << QJsonArray{bet(0, 1250)} << "";
        QTest::newRow("above the wallet")
            << 30 << 1 << "open" << QJsonArray{bet(0, 1000), bet(1, 251)} << "Insufficient balance";
        // One ticket with ids from the different ranges, including the edges 48, 101 and 209. The
        // stakes add up to 40.
        QTest::newRow("every kind of id")
            << 30 << 1 << "open" << QJsonArray{bet(36, 2),  bet(39, 10), bet(42, 10), bet(48, 10),
                                               bet(101, 2), bet(205, 2), bet(206, 2), bet(209, 2)}
            << "";
        // The minimum depends on the kind of bet: id 44 needs 10, while the split in the next row
        // is accepted with 2.
        QTest::newRow("outside bet of 5")
            << 30 << 1 << "open" << QJsonArray{bet(44, 5)} << "Minimum bet is 10";
        QTest::newRow("split of 2") << 30 << 1 << "open" << QJsonArray{bet(150, 2)} << "";
        // These lie just outside the accepted ids, which run from 0 to 48 and from 101 to 209.
        for (const int id : {-1, 49, 100, 210})
            QTest::addRow("id %d", id) << 30 << 1 << "open" << QJsonArray{bet(id, 10)} << "Invalid bet";
        QTest::newRow("id as text") << 30 << 1 << "open" << QJsonArray{bet("7", 10)} << "Invalid bet";
        QTest::newRow("amount 0") << 30 << 1 << "open" << QJsonArray{bet(7, 0)} << "Invalid amount";
        QTest::newRow("fractional amount")
            << 30 << 1 << "open" << QJsonArray{bet(7, 2.5)} << "Invalid amount";
        QTest::newRow("no bets") << 30 << 1 << "open" << QJsonArray{} << "No bets";
    }
    void betAcceptedOrRefused() {
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(QString, round);
        QFETCH(QJsonArray, bets);
        QFETCH(QString, refusal);
        tick(seconds, status);
        // Read after the tick, since an opening tick can change the round, and kept for the ticket
        // check below.
        const int open = periodNo();
        // "number" sends the right round in the wrong JSON type, while "next" and "last" send the
        // right type with a round that is one off.
        const QJsonValue gamesNo = round == "number" ? QJsonValue(open)
                                   : round == "next" ? QJsonValue(QString::number(open + 1))
                                   : round == "last" ? QJsonValue(QString::number(open - 1))
                                                     : QJsonValue(QString::number(open));
        const QJsonObject answer =
            post("/api/timer_36_bet", QJsonObject{{"user_id", "1"}, {"games_no", gamesNo}, {"bets", bets}});
        if (refusal.isEmpty()) {
            QCOMPARE(answer.value("success"), QJsonValue(true));
            QVERIFY(answer.value("message").isString());
            int total = 0;
            for (const QJsonValue& b : bets)
                total += b.toObject().value("amount").toInt();
            QCOMPARE(wallet(), kWallet - total);
            // The reset before each row leaves no older tickets, so this is the one just sold. It
            // stores the round as a number although the request carried it as text.
            const QJsonObject ticket = server.tickets("timer36").last().toObject();
            QCOMPARE(ticket.value("games_no"), QJsonValue(open));
            QCOMPARE(ticket.value("bets").toArray().size(), bets.size());
        } else {
            // Comparing the whole answer pins down the reason, so a bet refused for another cause
            // does not pass. Wallet and tickets must be untouched as well.
            QCOMPARE(answer, (QJsonObject{{"success", false}, {"message", refusal}}));
            QCOMPARE(wallet(), kWallet);
            QVERIFY(server.tickets("timer36").isEmpty());
        }
    }

    void unknownUserOrBodyRefused() {
        // A null user and an unknown id get the same refusal.
        for (const QJsonValue& user : {QJsonValue(QJsonValue::Null), QJsonValue("999")})
            QCOMPARE(placeBets({bet(7, 10)}, user),
                     (QJsonObject{{"success", false}, {"message", "User not found"}}));
        // A list is valid JSON but not an object, so this is answered with an HTTP error and not
        // with a refusal in the body.
        QCOMPARE(vg::httpRequest(manager, "POST", server.spinUrl() + "/api/timer_36_bet", "[1]").status, 400);
        QCOMPARE(wallet(), kWallet);
    }

    // Once a round is drawn nothing more is taken for it, and its successor opens at (1, 60).
    void roundsFollowTheDraws() {
        const int first = periodNo();
        QCOMPARE(placeBets({bet(5, 10)}).value("success"), QJsonValue(true));
        draw(5);
        tick(3, 2);
        // The reason is the closed betting and not a wrong round, because the round number stays
        // the same until the next opening tick.
        QCOMPARE(placeBets({bet(5, 10)}).value("message"), QJsonValue("Betting is closed"));
        tick(8, 2); // a repeated draw tick draws nothing more
        QCOMPARE(lastResults().first().toObject().value("games_no"), QJsonValue(first));
        // With the previous round directly behind the new one, the repeated tick cannot have added
        // a second row.
        QCOMPARE(lastResults().at(1).toObject().value("games_no"), QJsonValue(first - 1));
        tick(60, 1);
        // The round advances because the one before it is drawn. The same tick sent again below
        // finds an undrawn round and leaves the number alone.
        QCOMPARE(periodNo(), first + 1);
        tick(60, 1);
        QCOMPARE(periodNo(), first + 1);
        QCOMPARE(placeBets({bet(5, 10)}).value("success"), QJsonValue(true));
        // An undrawn round stays open over a repeated opening tick.
        tick(10, 1);
        tick(60, 1);
        QCOMPARE(periodNo(), first + 1);
    }

    void lastResultShape() {
        const QJsonObject answer = get("/api/timer_36_last_result");
        QCOMPARE(answer.value("success"), QJsonValue(true));
        QVERIFY(answer.value("message").isString());
        const QJsonArray seeded = answer.value("data").toArray();
        // A reset server already has ten past draws, the newest of them for the round just before
        // the open one.
        QCOMPARE(seeded.size(), 10);
        QCOMPARE(seeded.first().toObject().value("games_no"), QJsonValue(periodNo() - 1));

        server.control("POST", kControl + "/next-result", QJsonObject{{"index", 24}});
        tick(8, 2);
        const QJsonObject row = lastResults().first().toObject();
        QCOMPARE(keysOf(row),
                 QStringList({"game_id", "games_no", "id", "index", "number", "status", "time"}));
        for (const char* key : {"id", "game_id", "games_no", "number", "index", "status"})
            QVERIFY2(row.value(key).isDouble() && row.value(key).toInt() == row.value(key).toDouble(), key);
        QVERIFY(row.value("time").isString());
        QCOMPARE(row.value("index"), QJsonValue(24));
        QCOMPARE(row.value("number"), QJsonValue(36));
        // The drawn round is still the current one here, since no opening tick has followed.
        QCOMPARE(row.value("games_no"), QJsonValue(periodNo()));
        // Still ten after another draw: the newest row has pushed the oldest out of the list.
        QCOMPARE(lastResults().size(), 10);
    }

    // "number" is the wheel's number at "index"; "status" 0 for red, 1 for black, 2 for the zero.
    void drawsByIndexOrNumber_data() {
        QTest::addColumn<QJsonObject>("next");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("status");
        // An index is a place on the wheel and not the number itself: place 1 holds 26 and place
        // 36 holds 32. The last two rows go the other way and expect the place of a given number,
        // such as 29 for 17.
        QTest::newRow("index 0") << QJsonObject{{"index", 0}} << 0 << 0 << 2;
        QTest::newRow("index 1") << QJsonObject{{"index", 1}} << 1 << 26 << 1;
        QTest::newRow("index 36") << QJsonObject{{"index", 36}} << 36 << 32 << 0;
        QTest::newRow("number 17") << QJsonObject{{"number", 17}} << 29 << 17 << 1;
        QTest::newRow("number 5") << QJsonObject{{"number", 5}} << 18 << 5 << 0;
    }
    void drawsByIndexOrNumber() {
        QFETCH(QJsonObject, next);
        QFETCH(int, index);
        QFETCH(int, number);
        QFETCH(int, status);
        server.control("POST", kControl + "/next-result", next);
        // This tick alone is enough to draw, even straight from the betting phase.
        tick(8, 2);
        const QJsonObject row = lastResults().first().toObject();
        QCOMPARE(row.value("index"), QJsonValue(index));
        QCOMPARE(row.value("number"), QJsonValue(number));
        QCOMPARE(row.value("status"), QJsonValue(status));
    }

    void nextResultRefusesOutOfRange() {
        // Valid places are 0 to 36, so 37 is the first one too high. The text "3" is refused
        // although its value would be in range.
        for (const QJsonObject& body :
             {QJsonObject{{"index", 37}}, QJsonObject{{"number", -1}}, QJsonObject{{"index", "3"}}}) {
            server.control("POST", kControl + "/next-result", body);
            QCOMPARE(server.lastControlStatus(), 400);
        }
    }

    // One bet, one drawn number: the win is credited at the draw (there is no claim).
    void settlement_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("amount");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<double>("won");
        // "won" is the stake times a factor for the kind of bet: 10 x 35 = 350 for a straight, 10
        // x 17.5 = 175 for a split, 10 x 8.75 = 87.5 for a corner.
        QTest::newRow("straight") << 17 << 10 << 17 << 350.0;
        QTest::newRow("straight missed") << 17 << 10 << 18 << 0.0;
        QTest::newRow("zero straight") << 0 << 2 << 0 << 70.0;
        QTest::newRow("split across a row line") << 101 << 10 << 31 << 175.0;
        QTest::newRow("split with the zero") << 112 << 10 << 0 << 175.0;
        QTest::newRow("split between rows") << 170 << 4 << 3 << 70.0;
        QTest::newRow("split missed") << 101 << 10 << 28 << 0.0;
        QTest::newRow("corner") << 114 << 10 << 32 << 87.5;
        QTest::newRow("corner missed") << 114 << 10 << 33 << 0.0;
        QTest::newRow("street") << 183 << 10 << 36 << 116.6;
        QTest::newRow("six-line") << 204 << 20 << 6 << 116.6;
        QTest::newRow("column") << 37 << 10 << 34 << 30.0;
        // 24 is the last number of this dozen and 25 in the next row the first one after it, so
        // the two rows fix its upper edge.
        QTest::newRow("dozen") << 41 << 10 << 24 << 30.0;
        QTest::newRow("dozen missed") << 41 << 10 << 25 << 0.0;
        QTest::newRow("red") << 45 << 10 << 1 << 58.3;
        // The zero has no colour, so a bet on red loses on it.
        QTest::newRow("red on the zero") << 45 << 10 << 0 << 0.0;
        QTest::newRow("black") << 46 << 20 << 2 << 116.6;
        QTest::newRow("odd") << 44 << 15 << 35 << 87.45;
        QTest::newRow("1 to 18 on 19") << 48 << 10 << 19 << 0.0;
        QTest::newRow("zero game") << 209 << 10 << 26 << 50.0;
        // An odd stake checks that cents are kept: 7 x 2.05 = 14.35.
        QTest::newRow("zero's neighbours") << 206 << 7 << 25 << 14.35;
        QTest::newRow("orphans") << 208 << 10 << 9 << 43.7;
        QTest::newRow("third of the wheel missed") << 207 << 10 << 0 << 0.0;
    }
    void settlement() {
        QFETCH(int, id);
        QFETCH(int, amount);
        QFETCH(int, drawn);
        QFETCH(double, won);
        QCOMPARE(placeBets({bet(id, amount)}).value("success"), QJsonValue(true));
        draw(drawn);
        // Makes sure the wanted number was really drawn; otherwise the checks below would judge
        // the win against the wrong draw.
        QCOMPARE(lastResults().first().toObject().value("number"), QJsonValue(drawn));
        const QJsonObject ticket = server.tickets("timer36").first().toObject();
        QCOMPARE(ticket.value("number"), QJsonValue(drawn));
        // QCOMPARE allows a tiny relative difference between doubles, which wins such as 87.45
        // need because they have no exact binary form.
        QCOMPARE(ticket.value("win_amount").toDouble(), won);
        // 1 marks a ticket that won and 2 one that lost.
        QCOMPARE(ticket.value("status"), QJsonValue(won > 0 ? 1 : 2));
        // The stake was taken when the bet was placed and the win is added in full: the first row
        // gives 1250 - 10 + 350 = 1590.
        QCOMPARE(wallet(), kWallet - amount + won);
        QCOMPARE(winAmount().toDouble(), won);
    }

    // The operator's win in the newest draw: every ticket of that round, nobody else's, and 0
    // once a newer round is drawn without bets.
    void winAmountOfTheNewestDraw() {
        QCOMPARE(winAmount(), QJsonValue(0));
        // User 1 stakes 10 + 10 + 2 = 22 on two tickets, and 7 is a red number, so all three bets
        // win. The ticket of user 2 is there to show that it is not added in.
        placeBets({bet(7, 10), bet(45, 10)});
        placeBets({bet(7, 2)});
        placeBets({bet(7, 50)}, "2");
        draw(7);
        const QJsonObject answer = get("/api/timer_36_win_amount?user_id=1");
        QCOMPARE(keysOf(answer), QStringList({"message", "success", "win_amount"}));
        QCOMPARE(answer.value("success"), QJsonValue(true));
        // The sum over both tickets is 350 + 58.3 + 70 = 478.3, which leaves 1250 - 22 + 478.3 =
        // 1706.3 in the wallet.
        QCOMPARE(answer.value("win_amount").toDouble(), 350 + 58.3 + 70);
        QCOMPARE(winAmount("2"), QJsonValue(1750));
        QCOMPARE(wallet(), kWallet - 22 + 350 + 58.3 + 70);
        tick(60, 1);
        draw(8);
        QCOMPARE(winAmount(), QJsonValue(0));
        // An unknown user and a missing user id are failures, not a win of 0.
        QCOMPARE(get("/api/timer_36_win_amount?user_id=999").value("success"), QJsonValue(false));
        QCOMPARE(get("/api/timer_36_win_amount").value("success"), QJsonValue(false));
    }

    // One row per bet, newest ticket first; the ids, stakes and wins as texts, and no number or
    // win while the round waits for its draw.
    void betHistory() {
        // Stored now because the opening tick below moves the server on to the next round.
        const int first = periodNo();
        placeBets({bet(7, 10), bet(44, 10)});
        draw(7);
        tick(60, 1);
        placeBets({bet(113, 2)});
        placeBets({bet(206, 4), bet(0, 6), bet(40, 10)});

        const QJsonObject answer = get(QString("/api/timer_36_bet_history?limit=5&user_id=1"));
        QCOMPARE(keysOf(answer), QStringList({"data", "message", "result_count", "success"}));
        QCOMPARE(answer.value("success"), QJsonValue(true));
        // Counts all bets of the user, 2 + 1 + 3 = 6, although the limit cuts the list to five
        // rows.
        QCOMPARE(answer.value("result_count"), QJsonValue(6));
        const QJsonArray rows = answer.value("data").toArray();
        QCOMPARE(rows.size(), 5);
        // A waiting row has no "number" and no "win_amount" key at all. The rows are compared as
        // whole objects, so an empty or null entry would fail.
        const auto pending = [](int round, const char* id, const char* amount) {
            return QJsonObject{{"games_no", round}, {"game_id", id}, {"amount", amount}};
        };
        // Tickets run from new to old, but the bets within one ticket keep the order in which they
        // were placed: 206, 0, 40.
        QCOMPARE(rows.at(0).toObject(), pending(first + 1, "206", "4"));
        QCOMPARE(rows.at(1).toObject(), pending(first + 1, "0", "6"));
        QCOMPARE(rows.at(2).toObject(), pending(first + 1, "40", "10"));
        QCOMPARE(rows.at(3).toObject(), pending(first + 1, "113", "2"));
        // The round and the drawn number are JSON numbers, the other fields texts. A whole win is
        // written without decimals, as "350".
        QCOMPARE(rows.at(4).toObject(), (QJsonObject{{"games_no", first},
                                                     {"number", 7},
                                                     {"game_id", "7"},
                                                     {"amount", "10"},
                                                     {"win_amount", "350"}}));
        const QJsonArray all = get("/api/timer_36_bet_history?limit=10&user_id=1").value("data").toArray();
        QCOMPARE(all.size(), 6);
        // The oldest row is the bet on id 44, which won because 7 is odd: 10 x 5.83 = 58.3.
        QCOMPARE(all.at(5).toObject().value("win_amount"), QJsonValue("58.3"));

        // User 2 exists but has placed no bets in this test, so the list is empty.
        QCOMPARE(get("/api/timer_36_bet_history?limit=5&user_id=2").value("data").toArray(), QJsonArray());
        const QJsonObject nobody = get("/api/timer_36_bet_history?limit=5&user_id=999");
        QCOMPARE(nobody.value("success"), QJsonValue(false));
        QCOMPARE(nobody.value("data").toArray(), QJsonArray());
        // A limit that is not a number is refused instead of being replaced by a default.
        QCOMPARE(get("/api/timer_36_bet_history?limit=x&user_id=1").value("success"), QJsonValue(false));
    }

    // The ticks go out on the spin real-time server under "timer"; the other servers get none.
    void ticksOnTheSpinServer() {
        // Has to be joined before the tick is sent, since the tick goes to the clients connected
        // at that moment.
        const QString session = vg::openPollingSession(manager, server.realtimeSpinUrl());
        QVERIFY(!session.isEmpty());
        const QJsonObject sent =
            server.control("POST", kControl + "/tick", QJsonObject{{"timerBetTime", 60}, {"timerStatus", 1}})
                .toObject();
        // The control answer tells how many clients the tick was sent to, here the one polling
        // session.
        QCOMPARE(sent.value("clients"), QJsonValue(1));
        // 42 is a Socket.IO event. Its payload is JSON written as a text, which is why the inner
        // quotes are escaped.
        const QByteArray packet = "42[\"timer\",\"{\\\"timerBetTime\\\":60,\\\"timerStatus\\\":1}\"]";
        const vg::HttpAnswer answer = vg::httpRequest(manager, "GET", session);
        QVERIFY2(answer.body.contains(packet), answer.body.constData());
        const QJsonObject realtime = server.state().value("realtime").toObject();
        // The session counts on the spin server alone, so the client count of 1 above cannot come
        // from a connection to one of the other two.
        QCOMPARE(realtime.value("lobby").toObject().value("clients"), QJsonValue(0));
        QCOMPARE(realtime.value("lucky16").toObject().value("clients"), QJsonValue(0));
    }
};

QTEST_GUILESS_MAIN(TestTimer36Server)
#include "test_timer36_server.moc"
