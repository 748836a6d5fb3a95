// The stand-in server's Lucky 16: bets against the wallet, draws whose three names of the card
// ("win_number", "card_index", "color_index") agree, settlement with the multiplier, the ticket
// check that credits a win once, the info endpoints and the ticks on the game's own server.

#include "stand_in_server.h"

#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kControl = "/control/lucky16";

// The board's card labels by id: rows ace, king, queen, jack; columns hearts, spades,
// diamonds, clubs.
QString boardLabel(int id) {
    // Ids start at 1, hence the id - 1 for both lookups: id 7 gives 6 / 4 = 1 for the king and 6 %
    // 4 = 2 for diamonds, so "K-D". An id outside 1 to 16 would index past the strings.
    const QString ranks = "AKQJ";
    const QString suits = "HSDC";
    return QString("%1-%2").arg(ranks.at((id - 1) / 4)).arg(suits.at((id - 1) % 4));
}

// The card a result row shows through its rank and suit indexes (rank 0 king, 1 ace, 2 jack,
// 3 queen; suit 0 hearts, 1 clubs, 2 diamonds, 3 spades).
QString shownLabel(const QJsonObject& row) {
    // A missing or non-numeric index reads as -1, so a broken row ends in the empty label. That
    // never equals a label from boardLabel(), and the comparison fails instead of passing as rank
    // 0 or suit 0.
    const int rank = row.value("card_index").toInt(-1);
    const int suit = row.value("color_index").toInt(-1);
    if (rank < 0 || rank > 3 || suit < 0 || suit > 3)
        return {};
    // These orders differ from the board's "AKQJ" and "HSDC": rank 0 with suit 3 reads "K-S" here.
    // The two tables must stay separate, because their agreement is what the draw test proves.
    return QString("%1-%2").arg(QString("KAJQ").at(rank)).arg(QString("HCDS").at(suit));
}

// Both parameters are JSON values rather than ints, so that the refusal rows can send text or a
// fraction where a whole number belongs.
QJsonObject bet(const QJsonValue& card, const QJsonValue& amount) {
    return QJsonObject{{"game_id", card}, {"amount", amount}};
}

// Holds for JSON strings alone: a ticket id sent as a number fails here, and so does an empty
// string, since at least one digit is needed.
bool isDigits(const QJsonValue& v) {
    return v.isString() && QRegularExpression("^\\d+$").match(v.toString()).hasMatch();
}

bool isIsoTime(const QJsonValue& v) {
    return v.isString() && QDateTime::fromString(v.toString(), Qt::ISODate).isValid();
}

} // namespace

// Qt Test calls initTestCase() once and init() before each test function and each data row, so
// rows do not see one another's bets. The server and the network manager live as long as the test
// object and are shared by all tests.
class TestLucky16Server : public QObject {
    Q_OBJECT

private:
    vg::StandInServer server;
    QNetworkAccessManager manager{this};
    // Local date, read once when the test object is built; it is compared with the first ten
    // characters of the draw times and used as the end of the report range.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");

    struct Answer {
        int status = 0;
        QByteArray body;
        // A body that is no JSON object gives an empty object, whose values are undefined, so a
        // later comparison with an expected value fails without a check of its own here.
        QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    };

    // Makes the asynchronous request synchronous: a local event loop runs until the reply reports
    // that it has finished. Without an HTTP answer the status attribute is empty and status
    // becomes 0.
    Answer send(const QByteArray& method, const QString& url, const QByteArray& payload = {},
                const QByteArray& contentType = "application/json; charset=UTF-8") {
        QNetworkRequest request{QUrl(url)};
        // A request that stalls for ten seconds is aborted, which also emits finished, so the loop
        // below ends and the test fails instead of hanging.
        request.setTransferTimeout(10000);
        if (method == "POST")
            request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        QNetworkReply* reply = manager.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        // Connected before the loop starts, so the signal that ends the loop cannot be missed.
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        // The body has been read by now; the reply is deleted later, from the event loop, as Qt
        // asks for network replies.
        reply->deleteLater();
        return a;
    }

    // Drops the HTTP status and keeps the JSON object. Tests that look at the status or send
    // something other than an object use send() directly. With no body given, "{}" is sent, for a
    // GET as well.
    QJsonObject call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        return send(method, server.lucky16Url() + path, QJsonDocument(body).toJson(QJsonDocument::Compact))
            .object();
    }

    // Plays one step of the round's clock. It relies on the manual mode set in init(), so that the
    // moves come from the test and not from the running time.
    void tick(int seconds, int status) {
        server.control("POST", kControl + "/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }

    // The blank at the end of "draw_time " belongs to the key: the server refuses a bet whose key
    // lacks it, as a row of the betting test shows.
    QJsonObject placeBets(const QJsonArray& bets, const QJsonValue& user = "1") {
        return call("POST", "/api/lucky16/bet",
                    QJsonObject{{"user_id", user}, {"bets", bets}, {"draw_time ", "03:00 PM"}});
    }

    // The wanted result has to be set before the ticks, because the draw happens during them. The
    // round then stays in status 2 with its old number until tick(175, 1) opens the next one, so a
    // second draw needs that tick first.
    void draw(const QJsonObject& next) {
        server.control("POST", kControl + "/next-result", next);
        tick(10, 2);
        tick(8, 2);
    }

    // Takes the first row, as the list runs from the newest draw to the oldest. An empty list
    // gives an empty object.
    QJsonObject latestResult() {
        return call("GET", "/api/lucky16/result?user_id=1").value("result_16").toArray().first().toObject();
    }

    // The ids are JSON values so that a test can send a number instead of text, or null for a
    // terminal without a user.
    QJsonObject check(const QJsonValue& ticketId, const QJsonValue& user = "1") {
        return call("POST", "/api/lucky16/check-ticket",
                    QJsonObject{{"ticket_id", ticketId}, {"user_id", user}});
    }

    int periodNo() { return server.state().value("lucky16").toObject().value("periodNo").toInt(); }
    double wallet() { return server.wallet("demo").toDouble(); }

private slots:
    void initTestCase() { QVERIFY2(server.start(), "the stand-in server did not start"); }

    // The order matters: the reset gives the wallet its 1250 back and drops the tickets, the
    // manual mode takes over the clock, and the tick then opens betting at 175 seconds.
    void init() {
        server.reset();
        server.control("POST", kControl + "/manual", QJsonObject{{"manual", true}});
        tick(175, 1);
    }

    void betAcceptedOrRefused_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        // Builds the whole request, so that a row can change one part, the bets, the user or the
        // name of the draw time key, and keep the rest valid. The refusal then has a single cause.
        const auto body = [](const QJsonArray& bets, const QJsonValue& user = "1",
                             const QString& key = "draw_time ") {
            return QJsonObject{{"user_id", user}, {"bets", bets}, {key, "03:00 PM"}};
        };
        QTest::newRow("two cards") << 100 << 1 << body({bet(1, 10), bet(16, 20)}) << "";
        QTest::newRow("the whole wallet") << 100 << 1 << body({bet(7, 1250)}) << "";
        // This row and the "closed at 10 s" row mark the limit: in status 1 a bet is taken with 11
        // seconds left and refused with 10.
        QTest::newRow("open at 11 s") << 11 << 1 << body({bet(7, 5)}) << "";
        QTest::newRow("above the wallet")
            << 100 << 1 << body({bet(7, 1000), bet(8, 251)}) << "Insufficient balance";
        QTest::newRow("closed at 10 s") << 10 << 1 << body({bet(7, 5)}) << "Betting is closed";
        QTest::newRow("closed in the draw") << 12 << 2 << body({bet(7, 5)}) << "Betting is closed";
        QTest::newRow("card 0") << 100 << 1 << body({bet(0, 5)}) << "Invalid card";
        QTest::newRow("card 17") << 100 << 1 << body({bet(17, 5)}) << "Invalid card";
        QTest::newRow("card as text") << 100 << 1 << body({bet("7", 5)}) << "Invalid card";
        QTest::newRow("amount 0") << 100 << 1 << body({bet(7, 0)}) << "Invalid amount";
        QTest::newRow("negative amount") << 100 << 1 << body({bet(7, -5)}) << "Invalid amount";
        QTest::newRow("fractional amount") << 100 << 1 << body({bet(7, 2.5)}) << "Invalid amount";
        QTest::newRow("amount as text") << 100 << 1 << body({bet(7, "5")}) << "Invalid amount";
        QTest::newRow("no bets") << 100 << 1 << body({}) << "No bets";
        QTest::newRow("draw time without the blank")
            << 100 << 1 << body({bet(7, 5)}, "1", "draw_time") << "Invalid draw time";
        QTest::newRow("no user") << 100 << 1 << body({bet(7, 5)}, QJsonValue::Null) << "User not found";
        QTest::newRow("unknown user") << 100 << 1 << body({bet(7, 5)}, "999") << "User not found";
    }
    void betAcceptedOrRefused() {
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, refusal);
        // Moves the round from the 175 seconds of init() to the row's moment, before the bet is
        // sent.
        tick(seconds, status);
        const QJsonObject answer = call("POST", "/api/lucky16/bet", body);
        const QJsonArray bets = body.value("bets").toArray();
        if (refusal.isEmpty()) {
            QCOMPARE(answer.value("success"), QJsonValue(true));
            QVERIFY(answer.value("message").isString());
            QCOMPARE(answer.value("period_no"), QJsonValue(periodNo()));
            QVERIFY(isDigits(answer.value("ticket_id")));
            QVERIFY(isIsoTime(answer.value("ticket_time")));
            // The whole ticket is charged when it is placed: 10 on card 1 and 20 on card 16 make
            // 30, which leaves 1220.
            int total = 0;
            for (const QJsonValue& b : bets)
                total += b.toObject().value("amount").toInt();
            QCOMPARE(wallet(), 1250.0 - total);
            const QJsonObject ticket = server.tickets("lucky16").last().toObject();
            QCOMPARE(ticket.value("ticket_id"), answer.value("ticket_id"));
            QCOMPARE(ticket.value("bets").toArray(), bets);
            // The ticket keeps the time under "draw_time" without the blank that the request's key
            // carries.
            QCOMPARE(ticket.value("draw_time"), QJsonValue("03:00 PM"));
        } else {
            // Compares the complete answer, so an extra key such as a ticket id would fail too.
            // The next two checks make sure that a refused bet takes no money and leaves no
            // ticket.
            QCOMPARE(answer, (QJsonObject{{"success", false}, {"message", refusal}}));
            QCOMPARE(wallet(), 1250.0);
            QVERIFY(server.tickets("lucky16").isEmpty());
        }
    }

    // Every card drawn by its board id, and by its rank and suit indexes, gives one row whose
    // three names agree with the board's table.
    void drawsNameOneCardThreeWays() {
        for (int id = 1; id <= 16; ++id) {
            draw(QJsonObject{{"win_number", id}, {"jackpot", 1}});
            const QJsonObject row = latestResult();
            QCOMPARE(row.value("win_number"), QJsonValue(id));
            QCOMPARE(shownLabel(row), boardLabel(id));
            // The indexes come from the server's own answer. Sending them back must lead to the
            // same id, which tests the mapping in both directions.
            const QJsonObject again{{"card_index", row.value("card_index")},
                                    {"color_index", row.value("color_index")}};
            // Opens a new round; without it the next draw ticks would repeat the finished draw,
            // and the row by id would be read a second time.
            tick(175, 1);
            draw(again);
            QCOMPARE(latestResult().value("win_number"), QJsonValue(id));
            tick(175, 1);
        }
        // K-S: king is rank index 0, spades suit index 3; the board puts it at row 1, column 1.
        draw(QJsonObject{{"card_index", 0}, {"color_index", 3}});
        QCOMPARE(latestResult().value("win_number"), QJsonValue(6));
        // The seeded draws hold together the same way.
        const QJsonArray rows = call("GET", "/api/lucky16/result?user_id=1").value("result_16").toArray();
        for (const QJsonValue& r : rows)
            QCOMPARE(shownLabel(r.toObject()), boardLabel(r.toObject().value("win_number").toInt()));
    }

    void resultAnswerShape() {
        // Read before the draw, since this is the number the drawn row must carry.
        const int round = periodNo();
        draw(QJsonObject{{"win_number", 3}, {"jackpot", 5}});
        const QJsonObject answer = call("GET", "/api/lucky16/result?user_id=1");
        QCOMPARE(answer.value("success"), QJsonValue(true));
        QVERIFY(answer.value("message").isString());
        // Nobody has bet in this round, so the user's win is the number 0, not null or a missing
        // key.
        QCOMPARE(answer.value("win_amount"), QJsonValue(0));
        const QJsonArray rows = answer.value("result_16").toArray();
        QCOMPARE(rows.size(), 10);
        const QJsonObject row = rows.first().toObject();
        // QJsonObject returns its keys in sorted order, so the expected list must be sorted too. A
        // key added to or removed from the rows has to be changed here.
        QCOMPARE(QStringList(row.keys()), QStringList({"card_index", "color_index", "id", "jackpot",
                                                       "period_no", "status", "time", "win_number"}));
        QCOMPARE(row.value("period_no"), QJsonValue(round));
        QCOMPARE(row.value("jackpot"), QJsonValue(5));
        QVERIFY(isIsoTime(row.value("time")));
        // Latest first: the rounds count down the list.
        QCOMPARE(rows.at(1).toObject().value("period_no"), QJsonValue(round - 1));
        // The next round opens at 175 and its number follows the drawn one; a repeated draw
        // tick draws nothing more.
        tick(8, 2);
        QCOMPARE(call("GET", "/api/lucky16/result?user_id=1")
                     .value("result_16")
                     .toArray()
                     .first()
                     .toObject()
                     .value("id"),
                 row.value("id"));
        tick(175, 1);
        QCOMPARE(periodNo(), round + 1);
        // A repeated opening tick must not count as another round, so the number stays at round +
        // 1.
        tick(175, 1);
        QCOMPARE(periodNo(), round + 1);

        QCOMPARE(call("GET", "/api/lucky16/result?user_id=999").value("success"), QJsonValue(false));
    }

    // Card K-S (6) drawn: a hit pays the stake x 14 x the multiplier, which only 2 to 10 give.
    void settlement_data() {
        QTest::addColumn<int>("jackpot");
        QTest::addColumn<int>("won");
        QTest::newRow("no multiplier") << 1 << 10 * 14;
        // 10 staked x 14 x 3 = 420. The stake of 20 on the losing card adds nothing.
        QTest::newRow("x 3") << 3 << 10 * 14 * 3;
        QTest::newRow("x 10") << 10 << 10 * 14 * 10;
        QTest::newRow("0 pays once") << 0 << 10 * 14;
        QTest::newRow("past the table pays once") << 11 << 10 * 14;
    }
    void settlement() {
        QFETCH(int, jackpot);
        QFETCH(int, won);
        // One hit on card 6 and one miss on card 5, 30 staked together, so a payout counted over
        // all bets of the ticket would show as a wrong sum.
        const QJsonObject placed = placeBets({bet(6, 10), bet(5, 20)});
        QCOMPARE(placed.value("success"), QJsonValue(true));
        draw(QJsonObject{{"win_number", 6}, {"jackpot", jackpot}});
        // The row shows the multiplier as it was set, even 0 or 11, though these two are paid as
        // if it were 1.
        QCOMPARE(latestResult().value("jackpot"), QJsonValue(jackpot));
        QCOMPARE(call("GET", "/api/lucky16/result?user_id=1").value("win_amount"), QJsonValue(won));
        const QJsonObject ticket = server.tickets("lucky16").first().toObject();
        QCOMPARE(ticket.value("win_amount"), QJsonValue(won));
        QCOMPARE(ticket.value("status"), QJsonValue(1));
        QCOMPARE(wallet(), 1250.0 - 30); // credited by the ticket check only
    }

    void ticketCheckCreditsAWinOnce() {
        const QJsonValue winner = placeBets({bet(6, 10)}).value("ticket_id");
        const QJsonValue loser = placeBets({bet(1, 5)}).value("ticket_id");
        // Bets on the winning card as well, but for user 2: its stake does not touch the demo
        // wallet, and its win must not be claimable by user 1 below.
        const QJsonValue othersTicket = placeBets({bet(6, 5)}, "2").value("ticket_id");
        QVERIFY(isDigits(winner) && isDigits(loser) && isDigits(othersTicket));
        // Not drawn yet: nothing to say about it.
        const QJsonObject pending = check(winner);
        QCOMPARE(pending.value("data"), QJsonValue(QJsonValue::Null));
        QVERIFY(!pending.value("message").toString().isEmpty());
        draw(QJsonObject{{"win_number", 6}, {"jackpot", 2}});
        QCOMPARE(wallet(), 1250.0 - 15);

        // The first check after the draw moves the money: 10 x 14 x 2 = 280, so the wallet goes
        // from 1235 to 1515.
        const QJsonObject first = check(winner);
        QCOMPARE(first.value("success"), QJsonValue(true));
        QCOMPARE(
            first.value("data").toObject(),
            (QJsonObject{
                {"ticket_id", winner}, {"win_number", 6}, {"draw_time", "03:00 PM"}, {"win_amount", 280}}));
        QCOMPARE(wallet(), 1250.0 - 15 + 280);

        // A repeated check answers success false yet still tells the amount, so a caller must not
        // take a filled "data" as a sign that money was paid.
        const QJsonObject second = check(winner);
        QCOMPARE(second.value("success"), QJsonValue(false));
        QCOMPARE(second.value("data").toObject().value("win_amount"), QJsonValue(280));
        QVERIFY(!second.value("message").toString().isEmpty());
        QCOMPARE(wallet(), 1250.0 - 15 + 280);

        // A drawn ticket without a win still gets its data, with the amount 0. That sets it apart
        // from an unknown ticket, whose data is null.
        const QJsonObject lost = check(loser);
        QCOMPARE(lost.value("data").toObject().value("win_amount"), QJsonValue(0));
        QCOMPARE(lost.value("data").toObject().value("ticket_id"), loser);

        // Unknown, someone else's, typed wrong, or asked for by nobody: "data" null.
        for (const QJsonObject& none :
             {check("123"), check(othersTicket), check(""), check(winner, QJsonValue::Null)}) {
            QCOMPARE(none.value("success"), QJsonValue(false));
            QCOMPARE(none.value("data"), QJsonValue(QJsonValue::Null));
            QVERIFY(!none.value("message").toString().isEmpty());
        }
        // The ticket id may come as a number too.
        QCOMPARE(check(winner.toString().toLongLong()).value("data").toObject().value("win_amount"),
                 QJsonValue(280));
        QCOMPARE(wallet(), 1250.0 - 15 + 280);
        // Valid JSON, but an array instead of an object. send() is used because call() would lose
        // the status 400 looked for here.
        QCOMPARE(send("POST", server.lucky16Url() + "/api/lucky16/check-ticket", "[1]").status, 400);
    }

    void historyTodayAndPreview() {
        server.control("POST", kControl + "/seed-tickets", QJsonObject{{"username", "demo"}, {"count", 55}});
        const QJsonObject placed = placeBets({bet(2, 10), bet(9, 15)});
        // The 55 seeded tickets cost the demo wallet nothing; only the 10 + 15 placed here are
        // gone.
        QCOMPARE(wallet(), 1250.0 - 25);

        const QJsonObject history = call("GET", "/api/lucky16/bet_history?limit=50&user_id=1");
        QCOMPARE(history.value("success"), QJsonValue(true));
        QVERIFY(history.value("message").isString());
        // The count covers all 56 tickets, 55 seeded and one placed, while the list stops at the
        // limit of 50.
        QCOMPARE(history.value("result_count"), QJsonValue(56));
        const QJsonArray rows = history.value("data").toArray();
        QCOMPARE(rows.size(), 50);
        const QJsonObject newest = rows.first().toObject();
        QCOMPARE(newest.value("ticket_id"), placed.value("ticket_id"));
        QCOMPARE(newest.value("period_no"), placed.value("period_no"));
        QCOMPARE(newest.value("amount"), QJsonValue(25));
        // The ticket has not been drawn yet, and its row already carries the win amount 0.
        QCOMPARE(newest.value("win_amount"), QJsonValue(0));
        QCOMPARE(call("GET", "/api/lucky16/bet_history?limit=50&user_id=2").value("data").toArray(),
                 QJsonArray());

        // Today's draws need no user id.
        draw(QJsonObject{{"win_number", 11}, {"jackpot", 4}});
        const QJsonObject todays = call("GET", "/api/lucky16/today_result");
        // This answer reports its success under "status", where the other answers checked here use
        // "success".
        QCOMPARE(todays.value("status"), QJsonValue(true));
        QVERIFY(todays.value("message").isString());
        const QJsonArray draws = todays.value("data").toArray();
        QVERIFY(!draws.isEmpty());
        QCOMPARE(draws.first().toObject(), latestResult());
        for (const QJsonValue& d : draws)
            QCOMPARE(d.toObject().value("time").toString().left(10), today);

        const QJsonObject preview =
            call("POST", "/api/gameticket_detail", QJsonObject{{"ticket_id", placed.value("ticket_id")}});
        QCOMPARE(preview.value("success"), QJsonValue(true));
        const QJsonArray lines = preview.value("data").toObject().value("bets").toArray();
        QCOMPARE(lines.size(), 2);
        // The preview gives one line for each bet, in the order they were placed, and repeats the
        // round, ticket id and ticket time on every line.
        for (int i = 0; i < 2; ++i) {
            const QJsonObject line = lines.at(i).toObject();
            QCOMPARE(line.value("game_id"), QJsonValue(i == 0 ? 2 : 9));
            QCOMPARE(line.value("amount"), QJsonValue(i == 0 ? 10 : 15));
            QCOMPARE(line.value("period_no"), placed.value("period_no"));
            QCOMPARE(line.value("ticket_id"), placed.value("ticket_id"));
            QCOMPARE(line.value("ticket_time"), placed.value("ticket_time"));
        }
        QCOMPARE(call("POST", "/api/gameticket_detail", QJsonObject{{"ticket_id", "1"}}).value("data"),
                 QJsonValue(QJsonValue::Null));
    }

    void report() {
        const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
        // The amounts count for each seeded ticket: two of 20 with the bet of 10 below make the
        // total bet of 50, and two wins of 280 make 560, all of it claimed, so nothing stays
        // unclaimed.
        server.control("POST", kControl + "/seed-tickets",
                       QJsonObject{{"username", "demo"},
                                   {"count", 2},
                                   {"day", yesterday},
                                   {"status", 1},
                                   {"amount", 20},
                                   {"win_amount", 280},
                                   {"claimed", true}});
        placeBets({bet(4, 10)});
        const auto report = [&](const QJsonValue& user, const QString& from, const QString& to) {
            return call("POST", "/api/user-bets",
                        QJsonObject{{"user_id", user}, {"start_date", from}, {"end_date", to}});
        };
        const QJsonObject both = report("1", yesterday, today);
        QCOMPARE(both.value("start_date"), QJsonValue(yesterday));
        QCOMPARE(both.value("end_date"), QJsonValue(today));
        const QJsonObject data = both.value("data").toObject();
        QCOMPARE(data.value("user_id"), QJsonValue(1));
        QCOMPARE(data.value("name"), QJsonValue("Demo Terminal"));
        QCOMPARE(data.value("total_bet"), QJsonValue(50));
        QCOMPARE(data.value("total_win"), QJsonValue(560));
        QCOMPARE(data.value("claim"), QJsonValue(560));
        QCOMPARE(data.value("unclaim"), QJsonValue(0));
        // Only the type is checked: the three figures must be numbers, and their values are left
        // open.
        for (const char* key : {"end_amount", "commission", "ntp"})
            QVERIFY2(data.value(key).isDouble(), key);
        // A range without any ticket gives null instead of a row of zeros.
        QCOMPARE(report("1", "2020-01-01", "2020-01-02").value("data"), QJsonValue(QJsonValue::Null));
        // No user id stored on the terminal: sent as null, answered with no figures.
        const QJsonObject nobody = report(QJsonValue::Null, yesterday, today);
        QCOMPARE(nobody.value("start_date"), QJsonValue(yesterday));
        QCOMPARE(nobody.value("data"), QJsonValue(QJsonValue::Null));
    }

    // The ticks go out on the Lucky 16 real-time server under their own event (long polling
    // needs no WebSocket client), and the lobby server does not get them.
    void ticksOnTheGamesOwnServer() {
        const QString base = server.realtimeLucky16Url() + "/socket.io/?EIO=4&transport=polling";
        // Opens an Engine.IO session by long polling. The answer is an open packet, "0" followed
        // by JSON, whose "sid" must go with each later request.
        const Answer open = send("GET", base);
        QVERIFY(open.body.startsWith("0{"));
        const QString session =
            base + "&sid=" + QJsonDocument::fromJson(open.body.mid(1)).object().value("sid").toString();
        // "40" is the Socket.IO connect to the default namespace, and the GET after it fetches the
        // server's confirmation. Both must come before the tick, as an event reaches connected
        // clients only.
        QCOMPARE(send("POST", session, "40", "text/plain").status, 200);
        QVERIFY(send("GET", session).body.startsWith("40"));

        const QJsonObject sent =
            server.control("POST", kControl + "/tick", QJsonObject{{"timerBetTime", 175}, {"timerStatus", 1}})
                .toObject();
        QCOMPARE(sent.value("clients"), QJsonValue(1));
        // "42" marks an event. Its argument is a string that holds JSON text, not a JSON object,
        // hence the escaped quotes; the order of the keys is part of the comparison.
        const QByteArray packet = "42[\"qrvlucky16\",\"{\\\"timerBetTime\\\":175,\\\"timerStatus\\\":1}\"]";
        const Answer tickAnswer = send("GET", session);
        // Looks for the packet inside the body because one polling answer can carry several
        // packets.
        QVERIFY2(tickAnswer.body.contains(packet), tickAnswer.body.constData());
        QCOMPARE(server.state().value("realtime").toObject().value("lobby").toObject().value("clients"),
                 QJsonValue(0));
    }
};

// Runs the tests on a QCoreApplication, which gives the event loops and the network what they need
// without a display. The moc include after it is required because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_GUILESS_MAIN(TestLucky16Server)
#include "test_lucky16_server.moc"
