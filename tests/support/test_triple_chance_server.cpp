// The stand-in server's Triple Chance: bets in the terminal's stored forms against the wallet,
// a draw whose three wheels and win numbers come from one number's digits (wheel 1 units,
// wheel 2 tens, wheel 3 hundreds), settlement per wheel, the claim and the info endpoints.

#include "stand_in_server.h"

#include "games/common/wheel_layouts.h"

#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kControl = "/control/triplechance";

// The digit a result row's wheel `wheel` (1 outer, 2 middle, 3 inner) comes to rest on, read
// through the table the wheel images are painted from.
int shownDigit(const QJsonObject& row, int wheel) {
    // A missing or non-numeric index becomes -1, which the range check below turns into -1 again:
    // a value no digit from 0 to 9 can equal.
    const int index = row.value(QString("wheel%1_index").arg(wheel)).toInt(-1);
    using namespace vg::wheels;
    const auto& layout = wheel == 1   ? tripleChanceFirstWheel
                         : wheel == 2 ? tripleChanceSecondWheel
                                      : tripleChanceThirdWheel;
    // The index is checked against the chosen wheel's own stop count before the lookup, so an
    // answer pointing past the layout gives -1 and not a read out of range.
    return index >= 0 && index < layout.stopCount ? layout.resultAt(index) : -1;
}

// The wheels show the triple win number's units, tens and hundreds.
bool wheelsShow(const QJsonObject& row, const QString& triple) {
    // The length check comes first because at() needs three characters. For "347" wheel 1 must
    // show at(2) = 7, wheel 2 at(1) = 4 and wheel 3 at(0) = 3.
    return triple.size() == 3 && shownDigit(row, 1) == triple.at(2).digitValue() &&
           shownDigit(row, 2) == triple.at(1).digitValue() && shownDigit(row, 3) == triple.at(0).digitValue();
}

// The number is a QJsonValue so that its JSON type reaches the server unchanged: 5 and "5" are
// different bets here, and the refusal cases depend on that.
QJsonObject bet(const QJsonValue& number, int amount, int wheel, const QString& block = {}) {
    QJsonObject b{{"game_id", number}, {"amount", amount}, {"wheel_no", wheel}};
    // Without a block the key is left out altogether, not sent empty; the stored bet is later
    // compared with this object key for key.
    if (!block.isEmpty())
        b.insert("cat_id", block);
    return b;
}

} // namespace

class TestTripleChanceServer : public QObject {
    Q_OBJECT

private:
    // Started in initTestCase() and kept for the whole run; init() clears what one test leaves
    // behind for the next.
    vg::StandInServer server;
    QNetworkAccessManager manager{this};
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");

    // Blocks until the reply is finished by running a local event loop, so tests read as straight
    // code. The body is sent for POST alone; a GET carries its parameters in the path.
    QJsonObject call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        QNetworkRequest request{QUrl(server.mainUrl() + path)};
        // Ends a stalled request after 10 s; the reply then still emits finished, which is what
        // lets the loop below return.
        request.setTransferTimeout(10000);
        QByteArray payload;
        if (method == "POST") {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=UTF-8");
            payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
        }
        QNetworkReply* reply = manager.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        // An answer that is not a JSON object becomes an empty object, so a failed request shows
        // up as a missing value in the caller's comparison.
        return QJsonDocument::fromJson(answer).object();
    }

    // Sets the seconds left and the phase together. Status 1 is the phase that takes bets, status
    // 2 the draw.
    void tick(int seconds, int status) {
        server.control("POST", kControl + "/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }

    // All the bets go into one ticket. The draw time is fixed text that the bet history is
    // expected to give back unchanged.
    QJsonObject placeBets(const QJsonArray& bets) {
        return call("POST", "/api/triple_chance/bet",
                    QJsonObject{{"user_id", "1"}, {"bets", bets}, {"drawtime", "09:05 PM"}});
    }

    // The number and multiplier are queued before the tick, because it is the move to status 2
    // that brings on the draw; the other way round, the draw would not know the number wanted.
    void draw(const QJsonValue& number, int jackpot) {
        server.control("POST", kControl + "/next-result",
                       QJsonObject{{"win_number", number}, {"jackpot", jackpot}});
        tick(8, 2);
    }

    QJsonObject result() {
        return call("GET", "/api/triple_chance/result?user_id=1&limit=10&offset=0&date=");
    }

    // Names the user and no ticket, so the amount in the answer is for whatever that user has won
    // and not yet collected.
    QJsonObject claim() {
        return call("POST", "/api/triplechance/claim_winning", QJsonObject{{"user_id", "1"}});
    }

    // Asks for the first ten of today's tickets, so the size of the returned array is that of a
    // page; the full number is in result_count.
    QJsonArray unclaimed() {
        return call("POST", "/api/triplechance_uncailm_history",
                    QJsonObject{{"user_id", "1"},
                                {"limit", 10},
                                {"offset", 0},
                                {"from_date", today},
                                {"to_date", today}})
            .value("history_triplechance")
            .toArray();
    }

    double wallet() { return server.wallet("demo").toDouble(); }

private slots:
    // A failed check here makes Qt Test skip the test functions, instead of letting each one wait
    // on a server that is not there.
    void initTestCase() { QVERIFY2(server.start(), "the stand-in server did not start"); }

    // Qt Test runs this before every data row, so each starts with 1250 in the wallet, no tickets
    // and 120 s of open betting. Manual mode leaves the timer to tick().
    void init() {
        server.reset();
        server.control("POST", kControl + "/manual", QJsonObject{{"manual", true}});
        tick(120, 1);
    }

    void betAcceptedOrRefused_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::newRow("single as an integer") << 60 << 1 << bet(5, 10, 1) << "";
        QTest::newRow("double as text") << 60 << 1 << bet("05", 20, 2) << "";
        QTest::newRow("triple in its block") << 60 << 1 << bet("347", 2, 3, "300") << "";
        // 1250 is accepted on wheel 1 although 1001 is refused on wheel 3 below: the cap tested
        // there does not hold for singles.
        QTest::newRow("the whole wallet") << 60 << 1 << bet(1, 1250, 1) << "";
        QTest::newRow("open at 11 s") << 11 << 1 << bet(1, 2, 1) << "";
        QTest::newRow("above the wallet") << 60 << 1 << bet(1, 1251, 1) << "Insufficient balance";
        QTest::newRow("closed at 10 s") << 10 << 1 << bet(1, 2, 1) << "Betting is closed";
        // 15 s would be enough time in status 1, so the refusal comes from the status alone.
        QTest::newRow("closed in the draw") << 15 << 2 << bet(1, 2, 1) << "Betting is closed";
        QTest::newRow("single as text") << 60 << 1 << bet("5", 2, 1) << "Invalid number";
        QTest::newRow("double as an integer") << 60 << 1 << bet(5, 2, 2) << "Invalid number";
        QTest::newRow("triple of two digits") << 60 << 1 << bet("47", 2, 3) << "Invalid number";
        QTest::newRow("triple outside its block") << 60 << 1 << bet("347", 2, 3, "400") << "Invalid block";
        // 1001 is below the wallet's 1250, so it is the cap and not the balance that refuses it.
        QTest::newRow("triple above its cap") << 60 << 1 << bet("347", 1001, 3) << "Bet limit exceeded";
    }
    void betAcceptedOrRefused() {
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(QJsonObject, entry);
        QFETCH(QString, refusal);
        tick(seconds, status);
        const QJsonObject answer = placeBets({entry});
        if (refusal.isEmpty()) {
            // The status is a field of the JSON body, which is why call() need not look at the
            // HTTP status.
            QCOMPARE(answer.value("status"), QJsonValue(200));
            QVERIFY(answer.value("message").isString());
            QVERIFY(answer.value("period_no").isDouble());
            QVERIFY(QRegularExpression("^\\d+$").match(answer.value("ticket_id").toString()).hasMatch());
            QVERIFY(QDateTime::fromString(answer.value("ticket_time").toString(), Qt::ISODate).isValid());
            QCOMPARE(wallet(), 1250.0 - entry.value("amount").toInt());
            // The stored bet must equal the one sent, JSON types and optional block included: "05"
            // must not have become 5.
            QCOMPARE(
                server.tickets("triplechance").last().toObject().value("bets").toArray().first().toObject(),
                entry);
        } else {
            // Comparing the whole object also proves that a refusal carries no ticket id or
            // period.
            QCOMPARE(answer, (QJsonObject{{"status", 400}, {"message", refusal}}));
            QCOMPARE(wallet(), 1250.0);
            QVERIFY(server.tickets("triplechance").isEmpty());
        }
    }

    // One drawn number gives everything the terminal reads: each wheel stops where it shows
    // its digit (units, tens, hundreds), the win numbers are the units, the last two and all
    // three digits.
    void resultShowsTheDrawsDigits_data() {
        QTest::addColumn<QJsonValue>("number");
        QTest::addColumn<QStringList>("wins"); // single, double, triple
        QTest::newRow("347") << QJsonValue(347) << QStringList{"7", "47", "347"};
        QTest::newRow("5 keeps its zeros") << QJsonValue(5) << QStringList{"5", "05", "005"};
        QTest::newRow("90") << QJsonValue(90) << QStringList{"0", "90", "090"};
        QTest::newRow("text 999") << QJsonValue("999") << QStringList{"9", "99", "999"};
    }
    void resultShowsTheDrawsDigits() {
        QFETCH(QJsonValue, number);
        QFETCH(QStringList, wins);
        // Read before the draw, so that the newest row is compared with the round that was open
        // and not with one begun since.
        const int round = server.state().value("triplechance").toObject().value("periodNo").toInt();
        draw(number, 4);
        const QJsonObject answer = result();
        QCOMPARE(answer.value("success"), QJsonValue(true));
        QVERIFY(answer.value("message").isString());
        // No bet was placed in this round, so the total and the three wheel amounts are all zero.
        for (const char* key :
             {"win_amount", "first_wheel_amount", "second_wheel_amount", "third_wheel_amount"})
            QCOMPARE(answer.value(key), QJsonValue(0));
        const QJsonArray rows = answer.value("result_triple_chance").toArray();
        // The new draw and nine seeded ones fill the page of ten that result() asks for.
        QCOMPARE(rows.size(), 10);
        const QJsonObject row = rows.first().toObject();
        QCOMPARE(row.value("games_no"), QJsonValue(round));
        QCOMPARE(row.value("jackpot"), QJsonValue(4));
        for (int wheel = 1; wheel <= 3; ++wheel) {
            const QString n = QString::number(wheel);
            QCOMPARE(row.value("wheel" + n + "win_result"), QJsonValue(wins.at(wheel - 1)));
            QCOMPARE(row.value("wheel" + n + "_result"), QJsonValue(wins.at(wheel - 1)));
        }
        QVERIFY(wheelsShow(row, wins.at(2)));
        QVERIFY(QDateTime::fromString(row.value("time").toString(), Qt::ISODate).isValid());
        // The seeded draws before it hold together the same way.
        for (const QJsonValue& earlier : rows) {
            const QJsonObject r = earlier.toObject();
            const QString triple = r.value("wheel3win_result").toString();
            // Checks the shorter numbers against the triple's tail: "090" gives "90" from mid(1)
            // and "0" from mid(2).
            QCOMPARE(r.value("wheel2win_result").toString(), triple.mid(1));
            QCOMPARE(r.value("wheel1win_result").toString(), triple.mid(2));
            QVERIFY2(wheelsShow(r, triple), qPrintable(QJsonDocument(r).toJson(QJsonDocument::Compact)));
        }
    }

    // Draw 347: a hit pays 10, 100 or 1000 times the stake on wheels 1, 2 and 3, times the
    // multiplier; a number that shares digits in another place does not win.
    void settlementOfAKnownDraw_data() {
        QTest::addColumn<QJsonObject>("entry");
        QTest::addColumn<int>("jackpot");
        QTest::addColumn<QJsonArray>("wheelWins"); // single, double, triple
        QTest::newRow("single units") << bet(7, 5, 1) << 1 << QJsonArray{50, 0, 0};
        QTest::newRow("single hundreds loses") << bet(3, 5, 1) << 1 << QJsonArray{0, 0, 0};
        // 2 staked × 100 for wheel 2 × multiplier 3 = 600.
        QTest::newRow("double tens and units") << bet("47", 2, 2) << 3 << QJsonArray{0, 600, 0};
        QTest::newRow("double first two loses") << bet("34", 2, 2) << 1 << QJsonArray{0, 0, 0};
        // 2 staked × 1000 for wheel 3 × multiplier 2 = 4000.
        QTest::newRow("triple in its block") << bet("347", 2, 3, "300") << 2 << QJsonArray{0, 0, 4000};
        QTest::newRow("triple reversed loses") << bet("743", 2, 3) << 1 << QJsonArray{0, 0, 0};
    }
    void settlementOfAKnownDraw() {
        QFETCH(QJsonObject, entry);
        QFETCH(int, jackpot);
        QFETCH(QJsonArray, wheelWins);
        // The second bet, 1 on the single 0, loses on every row because 347 ends in 7. It shows
        // that a losing bet neither adds to nor spoils the win of its ticket.
        const QJsonObject placed = placeBets({entry, bet(0, 1, 1)});
        QCOMPARE(placed.value("status"), QJsonValue(200));
        draw(347, jackpot);

        const int won = wheelWins.at(0).toInt() + wheelWins.at(1).toInt() + wheelWins.at(2).toInt();
        const QJsonObject answer = result();
        QCOMPARE(answer.value("win_amount"), QJsonValue(won));
        QCOMPARE(answer.value("first_wheel_amount"), wheelWins.at(0));
        QCOMPARE(answer.value("second_wheel_amount"), wheelWins.at(1));
        QCOMPARE(answer.value("third_wheel_amount"), wheelWins.at(2));

        const QJsonArray history =
            call("GET", "/api/triple_chance/bet_history?user_id=1&limit=10&offset=0&from_date=" + today +
                            "&to_date=" + today)
                .value("history_triplechance")
                .toArray();
        // Two bets placed together make one history row, as they share a ticket.
        QCOMPARE(history.size(), 1);
        const QJsonObject row = history.first().toObject();
        QCOMPARE(row.value("ticket_id"), placed.value("ticket_id"));
        QCOMPARE(row.value("games_no"), placed.value("period_no"));
        // The stake under test plus the 1 on the losing single.
        QCOMPARE(row.value("total_bet"), QJsonValue(entry.value("amount").toInt() + 1));
        QCOMPARE(row.value("total_win"), QJsonValue(won));
        // Status 1 marks a ticket with a win, 2 one that lost; the first kind is also what the
        // unclaimed list must hold.
        QCOMPARE(row.value("status"), QJsonValue(won > 0 ? 1 : 2));
        QCOMPARE(row.value("win_number"), QJsonValue("347"));
        QCOMPARE(row.value("drawtime"), QJsonValue("09:05 PM"));
        QCOMPARE(unclaimed().size(), won > 0 ? 1 : 0);
    }

    void claimCreditsOnce() {
        QCOMPARE(placeBets({bet("47", 3, 2)}).value("status"), QJsonValue(200));
        // 147 ends in 47, so the double wins 3 × 100 × 1 = 300.
        draw(147, 1);
        // Still 1250 - 3 after the draw: a win reaches the wallet through the claim, not through
        // settlement.
        QCOMPARE(wallet(), 1247.0);

        const QJsonObject first = claim();
        QCOMPARE(first.value("success"), QJsonValue(true));
        QCOMPARE(first.value("amount"), QJsonValue(300));
        QCOMPARE(wallet(), 1547.0);
        QCOMPARE(claim().value("success"), QJsonValue(false));
        // The card games' claims find nothing of it either.
        QCOMPARE(call("POST", "/api/claim_winning", QJsonObject{{"user_id", "1"}}).value("success"),
                 QJsonValue(false));
        QCOMPARE(wallet(), 1547.0);
        QVERIFY(unclaimed().isEmpty());

        const QJsonObject report =
            call("POST", "/api/triple_chance/user-bets",
                 QJsonObject{{"user_id", "1"}, {"start_date", today}, {"end_date", today}})
                .value("data")
                .toObject();
        // The report keeps the stake and moves the 300 from unclaimed to claimed, so the two
        // figures never count the same win twice.
        QCOMPARE(report.value("total_bet"), QJsonValue(3));
        QCOMPARE(report.value("claim"), QJsonValue(300));
        QCOMPARE(report.value("unclaim"), QJsonValue(0));
    }

    // Seeded tickets page by ten, newest first, within the days asked for.
    void infoPagesOverSeededTickets() {
        const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
        // No status or win is given for yesterday's three tickets; the history below expects them
        // as lost, status 2.
        server.control("POST", kControl + "/seed-tickets",
                       QJsonObject{{"username", "demo"}, {"count", 3}, {"day", yesterday}});
        server.control("POST", kControl + "/seed-tickets",
                       QJsonObject{{"username", "demo"}, {"count", 12}, {"status", 1}, {"win_amount", 40}});
        // Seeding writes tickets without taking stakes from the wallet or paying wins into it.
        QCOMPARE(wallet(), 1250.0);

        const QJsonObject unclaimedPage2 = call(
            "POST", "/api/triplechance_uncailm_history",
            QJsonObject{
                {"user_id", "1"}, {"limit", 10}, {"offset", 10}, {"from_date", today}, {"to_date", today}});
        // The count covers all 12 matching tickets whatever the page; with offset 10 the page
        // itself holds the remaining 2.
        QCOMPARE(unclaimedPage2.value("result_count"), QJsonValue(12));
        const QJsonArray rows = unclaimedPage2.value("history_triplechance").toArray();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.at(0).toObject().value("ticket_id").toString() >
                rows.at(1).toObject().value("ticket_id").toString());
        QCOMPARE(unclaimed().first().toObject().value("total_win"), QJsonValue(40));

        const QJsonObject history =
            call("GET", "/api/triple_chance/bet_history?user_id=1&limit=10&offset=0&from_date=" + yesterday +
                            "&to_date=" + yesterday);
        QCOMPARE(history.value("result_count"), QJsonValue(3));
        QCOMPARE(history.value("history_triplechance").toArray().first().toObject().value("status"),
                 QJsonValue(2));

        // Returns the whole answer, not just its data, because the last check needs to see whether
        // that key is there at all.
        const auto report = [&](const QString& from, const QString& to) {
            return call("POST", "/api/triple_chance/user-bets",
                        QJsonObject{{"user_id", "1"}, {"start_date", from}, {"end_date", to}});
        };
        const QJsonObject both = report(yesterday, today).value("data").toObject();
        // The range takes in both days: 3 + 12 tickets with 150 staked, and 12 × 40 = 480 won but
        // unclaimed.
        QCOMPARE(both.value("total_bet"), QJsonValue(150));
        QCOMPARE(both.value("unclaim"), QJsonValue(480));
        // A range without tickets is answered with no data key, not with zero totals.
        QVERIFY(!report("2020-01-01", "2020-01-02").contains("data"));
    }
};

// The guiless main still provides the QCoreApplication that networking and the event loop in
// call() need, without asking for a display.
QTEST_GUILESS_MAIN(TestTripleChanceServer)
#include "test_triple_chance_server.moc"
