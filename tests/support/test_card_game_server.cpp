// The stand-in server's two twelve-card games (one shared mechanism, two configurations):
// bets against the wallet, draws that settle tickets, claims, result pages and the info
// endpoints, each on its own paths.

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

// Paths and time format of one game, so the same test body can run against either. Take every path
// from here and never build one from a game's name: lucky12's claim and report paths do not
// contain it, while luckycard's do.
struct Game {
    QString prefix; // control routes
    QString bet, claim, result, history, report, unclaimed;
    // Used to parse both a ticket's ticket_time and a result's time. The two games differ in the
    // separator, a space for lucky12 and a T for luckycard.
    QString timeFormat;
};

// The strings fill the members in declaration order. All have the same type, so a swapped pair
// would still compile and only show up as failing requests.
const Game kLucky12{"/control/lucky12",
                    "/api/lucky12/bet",
                    "/api/claim_winning",
                    "/api/lucky12/result",
                    "/api/lucky12/bet_history",
                    "/api/user-bets",
                    "/api/lucky12/unclaimd_history",
                    "yyyy-MM-dd HH:mm:ss"};
const Game kLuckyCard{"/control/luckycard",
                      "/api/luckycard/bet",
                      "/api/luckycard/claim_winning",
                      "/api/luckycard/result",
                      "/api/luckycard/bet_history",
                      "/api/luckycard/user-bets",
                      "/api/luckycard/unclaimd_history",
                      "yyyy-MM-ddTHH:mm:ss"};

// Any name but "lucky12" yields luckycard, so a misspelt data row is not reported. The result
// refers to one of the two constants, which lets tests find the other game by comparing addresses.
const Game& gameNamed(const QString& name) {
    return name == "lucky12" ? kLucky12 : kLuckyCard;
}

} // namespace

// One server process serves every test, and init() resets it before each data row. A typical test
// opens betting with tick(g, seconds, 1), places a bet, fixes the outcome through next-result,
// runs the draw with tick(g, seconds, 2), and then reads results, claims or reports. The game APIs
// are reached through call(), while the clock, the outcome and the wallet go through the server's
// control API.
class TestCardGameServer : public QObject {
    Q_OBJECT

private:
    vg::StandInServer server;
    QNetworkAccessManager manager{this};

    // Sends one request to the game API and blocks in a local event loop until it finishes. The
    // HTTP status is not looked at. When no answer comes or it is not a JSON object, the result is
    // an empty object, whose values are Undefined and fail the callers' comparisons.
    QJsonObject call(const QByteArray& method, const QString& path, const QJsonObject& body = {}) {
        QNetworkRequest request{QUrl(server.mainUrl() + path)};
        // A stalled transfer is aborted after 10 s, which also emits finished, so the loop below
        // ends even if the server hangs.
        request.setTransferTimeout(10000);
        QByteArray payload;
        // Only a POST carries the body; with any other method a body passed in is dropped, so GET
        // parameters belong in the path.
        if (method == "POST") {
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=UTF-8");
            payload = QJsonDocument(body).toJson(QJsonDocument::Compact);
        }
        QNetworkReply* reply = manager.sendCustomRequest(request, method, payload);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray answer = reply->readAll();
        // The manager stays the reply's parent for the whole run, so without this every reply
        // would be kept until the test object goes.
        reply->deleteLater();
        return QJsonDocument::fromJson(answer).object();
    }

    // Sets the game's clock. Status 1 is the betting phase and status 2 the draw, which settles
    // the placed bets and adds the newest result. The control answer is not checked here, so a
    // failed call shows up in the assertions that follow.
    void tick(const Game& g, int seconds, int status) {
        server.control("POST", g.prefix + "/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }

    // Bets as user 1, whose wallet wallet() reads. The fixed drawtime is what the history test
    // expects to get back.
    QJsonObject bet(const Game& g, const QJsonArray& bets) {
        return call("POST", g.bet, QJsonObject{{"user_id", "1"}, {"bets", bets}, {"drawtime", "10:30"}});
    }

    // The offset counts from the newest draw, so with 0 the first row of result_16 is the draw
    // just made.
    QJsonObject result(const Game& g, int offset = 0) {
        return call("GET", g.result + QString("?user_id=1&limit=10&offset=%1&date=").arg(offset));
    }

    // Reads the balance from the server's own state, independently of what the game API answered.
    // It relies on user 1 being the first account; after a reset that account holds 1250.
    double wallet() {
        return server.state().value("accounts").toArray().at(0).toObject().value("wallet").toDouble();
    }

    // In a bet, game_id is the card from 1 to 12, not one of the two games.
    static QJsonObject cardBet(int card, int amount) {
        return QJsonObject{{"game_id", card}, {"amount", amount}};
    }

    // Rows shared by the tests that run once per game. The column name must stay the one their
    // QFETCH uses.
    static void addGames() {
        QTest::addColumn<QString>("game");
        QTest::newRow("lucky12") << "lucky12";
        QTest::newRow("luckycard") << "luckycard";
    }

private slots:
    // When this fails, Qt Test runs none of the test functions, so they need no check of their own
    // that the server is up.
    void initTestCase() { QVERIFY2(server.start(), "the stand-in server did not start"); }

    // Runs before each data row, not just each function. The expected wallets and newest results
    // depend on this fresh start.
    void init() {
        server.reset();
        for (const Game* g : {&kLucky12, &kLuckyCard})
            server.control("POST", g->prefix + "/manual", QJsonObject{{"manual", true}});
    }

    void betDrawAndClaim_data() { addGames(); }
    void betDrawAndClaim() {
        QFETCH(QString, game);
        const Game& g = gameNamed(game);
        tick(g, 120, 1);
        const QJsonObject placed = bet(g, {cardBet(3, 5), cardBet(7, 2)});
        QCOMPARE(placed.value("success"), QJsonValue(true));
        QVERIFY(placed.value("message").isString());
        // toString() gives an empty text for a JSON number, so this also requires the id to be
        // sent as a string.
        QVERIFY(QRegularExpression("^\\d+$").match(placed.value("ticket_id").toString()).hasMatch());
        QVERIFY2(QDateTime::fromString(placed.value("ticket_time").toString(), g.timeFormat).isValid(),
                 qPrintable(placed.value("ticket_time").toString()));
        // Both stakes leave the wallet at once: 1250 - 5 - 2 = 1243.
        QCOMPARE(wallet(), 1243.0);

        // The outcome has to be set before the tick below, since that tick makes the draw.
        server.control("POST", g.prefix + "/next-result", QJsonObject{{"win_number", 3}, {"jackpot", 2}});
        tick(g, 8, 2);
        const QJsonObject answer = result(g);
        QCOMPARE(answer.value("success"), QJsonValue(true));
        // The stake of 5 on card 3 pays tenfold, doubled by the jackpot: 100. The 2 on card 7 is
        // lost.
        QCOMPARE(answer.value("win_amount"), QJsonValue(5 * 10 * 2));
        const QJsonObject newest = answer.value("result_16").toArray().at(0).toObject();
        QCOMPARE(newest.value("period_no"), placed.value("period_no"));
        QCOMPARE(newest.value("win_number"), QJsonValue(3));
        QCOMPARE(newest.value("jackpot"), QJsonValue(2));
        QVERIFY(QDateTime::fromString(newest.value("time").toString(), g.timeFormat).isValid());

        QCOMPARE(call("POST", g.claim, QJsonObject{{"user_id", "1"}}).value("success"), QJsonValue(true));
        // The draw alone does not pay out; the claim adds the 100 to 1243.
        QCOMPARE(wallet(), 1343.0);
        // Nothing left to claim, and the other game's claim finds nothing of this game's.
        QCOMPARE(call("POST", g.claim, QJsonObject{{"user_id", "1"}}).value("success"), QJsonValue(false));
        const Game& other = &g == &kLucky12 ? kLuckyCard : kLucky12;
        QCOMPARE(call("POST", other.claim, QJsonObject{{"user_id", "1"}}).value("success"),
                 QJsonValue(false));
        QCOMPARE(wallet(), 1343.0);
    }

    // Rank index 0 queen, 1 king, 2 jack; suit index 0 clubs, 1 diamonds, 2 spades, 3 hearts;
    // cards 1-4 kings, 5-8 queens, 9-12 jacks, each hearts, spades, diamonds, clubs.
    void drawnCardGivesItsWheelIndexes_data() {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("cardIndex");
        QTest::addColumn<int>("colorIndex");
        const char* names[] = {"K hearts",   "K spades", "K diamonds", "K clubs",  "Q hearts",   "Q spades",
                               "Q diamonds", "Q clubs",  "J hearts",   "J spades", "J diamonds", "J clubs"};
        // Maps each block of four cards to its rank index. Card 6 is in block (6 - 1) / 4 = 1, so
        // its rank index is 0, a queen; its suit index is 3 - (6 - 1) % 4 = 2, spades.
        const int ranks[] = {1, 0, 2};
        for (int card = 1; card <= 12; ++card)
            QTest::newRow(names[card - 1]) << card << ranks[(card - 1) / 4] << 3 - (card - 1) % 4;
    }
    void drawnCardGivesItsWheelIndexes() {
        QFETCH(int, card);
        QFETCH(int, cardIndex);
        QFETCH(int, colorIndex);
        server.control("POST", kLuckyCard.prefix + "/next-result", QJsonObject{{"win_number", card}});
        // No bet is needed: a draw adds its result row even when nobody has played.
        tick(kLuckyCard, 8, 2);
        const QJsonObject row = result(kLuckyCard).value("result_16").toArray().at(0).toObject();
        QCOMPARE(row.value("win_number"), QJsonValue(card));
        QCOMPARE(row.value("card_index"), QJsonValue(cardIndex));
        QCOMPARE(row.value("color_index"), QJsonValue(colorIndex));
    }

    void betRefusals_data() {
        QTest::addColumn<QString>("game");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("message"); // empty: accepted
        // The two games close differently: lucky12 still accepts at 10 s, while luckycard accepts
        // at 11 s and refuses at 10 s. The draw rows use 15 s, above that limit, so only the
        // status can cause the refusal.
        QTest::newRow("lucky12 open at 10 s") << "lucky12" << 10 << 1 << 5 << "";
        QTest::newRow("lucky12 closed in the draw") << "lucky12" << 15 << 2 << 5 << "Betting is closed";
        QTest::newRow("luckycard open at 11 s") << "luckycard" << 11 << 1 << 5 << "";
        QTest::newRow("luckycard closed at 10 s") << "luckycard" << 10 << 1 << 5 << "Betting is closed";
        QTest::newRow("luckycard closed in the draw") << "luckycard" << 15 << 2 << 5 << "Betting is closed";
        // One above the wallet of 1250 is refused, and exactly 1250 is accepted and leaves 0.
        QTest::newRow("luckycard above the wallet")
            << "luckycard" << 60 << 1 << 1251 << "Insufficient balance";
        QTest::newRow("luckycard the whole wallet") << "luckycard" << 60 << 1 << 1250 << "";
    }
    void betRefusals() {
        QFETCH(QString, game);
        QFETCH(int, seconds);
        QFETCH(int, status);
        QFETCH(int, amount);
        QFETCH(QString, message);
        const Game& g = gameNamed(game);
        tick(g, seconds, status);
        const QJsonObject answer = bet(g, {cardBet(1, amount)});
        if (message.isEmpty()) {
            QCOMPARE(answer.value("success"), QJsonValue(true));
            QCOMPARE(wallet(), 1250.0 - amount);
        } else {
            // Compares the whole object, so a refusal may carry no further field such as a ticket
            // id.
            QCOMPARE(answer, (QJsonObject{{"success", false}, {"message", message}}));
            QCOMPARE(wallet(), 1250.0);
        }
    }

    // The win notice is about the newest draw, whichever page of results was asked for.
    void luckycardWinAmountIsTheNewestDraws() {
        tick(kLuckyCard, 120, 1);
        QCOMPARE(bet(kLuckyCard, {cardBet(12, 3)}).value("success"), QJsonValue(true));
        server.control("POST", kLuckyCard.prefix + "/next-result",
                       QJsonObject{{"win_number", 12}, {"jackpot", 1}});
        tick(kLuckyCard, 8, 2);
        QCOMPARE(result(kLuckyCard, 0).value("win_amount"), QJsonValue(30));
        // Offset 5 skips the winning draw, so the 30 cannot come from the rows on this page.
        const QJsonObject later = result(kLuckyCard, 5);
        QCOMPARE(later.value("result_16").toArray().size(), 6);
        QCOMPARE(later.value("win_amount"), QJsonValue(30));
        // The next draw without a bet: nothing won in it.
        tick(kLuckyCard, 120, 1);
        tick(kLuckyCard, 8, 2);
        // Offset 1 makes the page start at the earlier, winning draw, yet the amount must be the 0
        // of the newest one.
        QCOMPARE(result(kLuckyCard, 1).value("win_amount"), QJsonValue(0));
    }

    void infoEndpointsShowOnlyTheirGamesTickets_data() { addGames(); }
    void infoEndpointsShowOnlyTheirGamesTickets() {
        QFETCH(QString, game);
        const Game& g = gameNamed(game);
        const Game& other = &g == &kLucky12 ? kLuckyCard : kLucky12;
        tick(g, 120, 1);
        const QJsonObject placed = bet(g, {cardBet(5, 4)});
        server.control("POST", g.prefix + "/next-result", QJsonObject{{"win_number", 5}, {"jackpot", 1}});
        tick(g, 8, 2);
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");

        // Both ends of the range are today, so the ticket is found only if the end date is
        // inclusive. History takes its filter from the query, whereas the report and the unclaimed
        // list take a JSON body, with differently named date fields.
        const QJsonObject history =
            call("GET", g.history + "?user_id=1&limit=10&offset=0&from_date=" + today + "&to_date=" + today);
        QCOMPARE(history.value("success"), QJsonValue(true));
        const QJsonObject row = history.value("data").toArray().at(0).toObject();
        QCOMPARE(row.value("ticket_id"), placed.value("ticket_id"));
        QCOMPARE(row.value("amount"), QJsonValue(4));
        QCOMPARE(row.value("win_amount"), QJsonValue(40));
        QCOMPARE(row.value("status"), QJsonValue(1));
        QCOMPARE(row.value("drawtime"), QJsonValue("10:30"));

        const QJsonObject dates{{"user_id", "1"}, {"start_date", today}, {"end_date", today}};
        const QJsonObject report = call("POST", g.report, dates).value("data").toObject();
        QCOMPARE(report.value("total_bet"), QJsonValue(4));
        QCOMPARE(report.value("total_win"), QJsonValue(40));
        // Nothing was claimed, so the whole win of 4 * 10 * 1 = 40 is still outstanding.
        QCOMPARE(report.value("unclaim"), QJsonValue(40));
        QCOMPARE(report.value("name"), QJsonValue("Demo Terminal"));

        const QJsonObject page{
            {"user_id", "1"}, {"limit", 10}, {"offset", 0}, {"from_date", today}, {"to_date", today}};
        const QJsonArray unclaimed = call("POST", g.unclaimed, page).value("data").toArray();
        QCOMPARE(unclaimed.size(), 1);
        QCOMPARE(unclaimed.at(0).toObject().value("total_win_amount"), QJsonValue(40));

        // The other game knows nothing of this ticket.
        QCOMPARE(call("GET",
                      other.history + "?user_id=1&limit=10&offset=0&from_date=" + today + "&to_date=" + today)
                     .value("data")
                     .toArray()
                     .size(),
                 0);
        // Without tickets the report's data is null, not an object full of zeros.
        QCOMPARE(call("POST", other.report, dates).value("data"), QJsonValue(QJsonValue::Null));
        QCOMPARE(call("POST", other.unclaimed, page).value("data").toArray().size(), 0);
    }
};

// The guiless main creates a QCoreApplication, enough for the event loops and network access here,
// so no display is needed.
QTEST_GUILESS_MAIN(TestCardGameServer)
#include "test_card_game_server.moc"
