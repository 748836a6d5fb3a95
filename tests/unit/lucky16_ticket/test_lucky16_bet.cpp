/*
 * Sends Lucky 16 bets to a local HTTP server and checks what becomes of the board, the balance,
 * the toast and the printer. Each test starts the fake server, builds the stage on its address,
 * places bets and runs the bet call, which completes before the answer arrives. Waiting until no
 * request is in flight lets the event loop deliver the answer. Printing is left for a later turn,
 * so the tests call settle() before they look at print jobs.
 */
#include "lucky16_ticket_stage.h"
#include "unit/network/canned_http_server.h"
#include "unit/printing/esc_pos_decoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::Lucky16Stage;
using vg::test::runTask;
using vg::test::spinUntil;

namespace {

const QByteArray kBetPath = "/api/lucky16/bet";
const QByteArray kProfilePath = "/api/profile/1";

QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The wallet of 990 differs both from the stage's 1000 and from 1000 less the 15 points some tests
// stake, so a balance of 990 can only have come from this answer.
QByteArray profileAnswer() {
    return CannedHttpServer::answer(
        200,
        json({{"success", true},
              {"data", QJsonObject{{"username", "TERM-0016"}, {"wallet", 990}, {"device_id", "dev-16"}}}}));
}

// The Lucky 16 server as these tests need it: the bet's answer (or held), the profile, 404 else.
struct FakeLucky16Api {
    CannedHttpServer http;
    QByteArray betAnswer = CannedHttpServer::answer(200, json(vg::test::ticketAnswer()));
    // While this is true the handler returns no answer, and the request stays held until a test
    // calls answerHeld().
    bool holdBets = false;
    FakeLucky16Api() {
        http.listen();
        // The handler captures this and reads betAnswer and holdBets at each request, so a test
        // may change them between sends, but the object must stay where it was built.
        http.setHandler([this](const CannedHttpServer::Request& r) -> std::optional<QByteArray> {
            const QByteArray path = r.target.split('?').first();
            if (path == kBetPath)
                return holdBets ? std::nullopt : std::optional<QByteArray>(betAnswer);
            if (path == kProfilePath)
                return profileAnswer();
            return CannedHttpServer::answer(404, "{}");
        });
    }
    QList<CannedHttpServer::Request> to(const QByteArray& path) const {
        QList<CannedHttpServer::Request> out;
        for (const auto& r : http.requests())
            if (r.target.split('?').first() == path)
                out.append(r);
        return out;
    }
};

} // namespace

class TestLucky16Bet : public QObject {
    Q_OBJECT
private slots:
    void bodyKeysAndDrawTime_data() {
        QTest::addColumn<bool>("hasToken");
        QTest::newRow("token stored") << true;
        QTest::newRow("no token") << false;
    }
    // Card 1 is bet twice, and its 10 and 20 go out as one entry of 30 ahead of card 6. For the
    // draw time, 14:58:30 plus 100 s is 15:00:10, and 10 s more is 15:00:20, sent as "03:00 PM".
    void bodyKeysAndDrawTime() {
        QFETCH(bool, hasToken);
        FakeLucky16Api api;
        Lucky16Stage s(api.http.baseUrl());
        if (!hasToken)
            s.settings.remove("token");
        s.place({{1, 10}, {6, 5}, {1, 20}});
        runTask(s.bet().lucky16BetApi(s.controller().betList(), s.context()));
        QVERIFY(spinUntil([&] { return !api.to(kBetPath).isEmpty(); }));
        const auto req = api.to(kBetPath).first();
        QCOMPARE(req.method, QByteArray("POST"));
        const QJsonObject body = QJsonDocument::fromJson(req.body).object();
        // QJsonObject lists its keys in sorted order, and the match is exact, down to the space
        // that ends "draw_time ".
        QCOMPARE(body.keys(), (QStringList{"bets", "draw_time ", "user_id"}));
        // 14:58:30 with 100 s left, plus 10 s
        QCOMPARE(body.value("draw_time "), QJsonValue("03:00 PM"));
        // Without a token the key is still sent, with null as its value.
        QCOMPARE(body.value("user_id"), hasToken ? QJsonValue("1") : QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value("bets").toArray(), (QJsonArray{QJsonObject{{"game_id", 1}, {"amount", 30}},
                                                           QJsonObject{{"game_id", 6}, {"amount", 5}}}));
        // Lets the answer come in while the server and the stage still exist.
        QVERIFY(spinUntil([&] { return !s.bet().requestInFlight(); }));
    }

    void acceptedBetPrintsWithoutAToast() {
        FakeLucky16Api api;
        Lucky16Stage s(api.http.baseUrl());
        s.place({{1, 10}, {6, 5}});
        // Copied before the send, because the accepted answer empties the board and the printed
        // bets are compared with this list.
        const QList<JsonMap> sent = s.controller().betList();
        // Completes once the request is out, before any answer.
        runTask(s.bet().lucky16BetApi(sent, s.context()));
        QVERIFY(s.bet().loading());
        QVERIFY(spinUntil([&] { return !s.bet().requestInFlight(); }));
        // the profile re-read, the ticket handed over, the board emptied
        QCOMPARE(api.to(kProfilePath).size(), 1);
        QCOMPARE(s.controller().printedBets(), sent);
        QVERIFY(s.controller().betList().isEmpty());
        QCOMPARE(s.profile().balance(), Points::integer(990));
        QVERIFY(!s.bet().loading());
        QVERIFY(s.toastText().isEmpty()); // not the server's "Bet placed"
        // The ticket has only been handed over so far; the print job and the PDF toast come with
        // the next turns of the event loop.
        s.settle();
        const auto d = vg::test::decodeEscPos(s.printers.jobs("POS-58").value(0));
        QCOMPARE(d.texts(d.lineStarting("Ticket ID"))[1], QStringLiteral("583"));
        QVERIFY(s.toastText().startsWith("PDF generated successfully"));
    }

    void acceptedAfterTheBoardWasCleared() {
        FakeLucky16Api api;
        api.holdBets = true;
        Lucky16Stage s(api.http.baseUrl());
        s.place({{2, 10}});
        runTask(s.bet().lucky16BetApi(s.controller().betList(), s.context()));
        // Clears the board while the request is still out, so the acceptance finds no bets left to
        // put on a ticket.
        s.controller().clearAllBet(s.context());
        // answerHeld() needs a request that has reached the server, hence the wait.
        QVERIFY(spinUntil([&] { return api.http.heldCount() == 1; }));
        QVERIFY(api.http.answerHeld(CannedHttpServer::answer(200, json(vg::test::ticketAnswer()))));
        QVERIFY(spinUntil([&] { return !s.bet().requestInFlight(); }));
        // no ticket, but the balance is re-read
        QCOMPARE(api.to(kProfilePath).size(), 1);
        QVERIFY(s.controller().printedBets().isEmpty());
        s.settle();
        QCOMPARE(s.printers.jobCount(), 0);
        QVERIFY(!s.printing().downloading());
    }

    void refusedOrFailed_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        // Only the JSON value true counts as acceptance. The text "true" and the number 1 are
        // refusals, and the server's message is shown.
        const auto refusal = [](const QJsonValue& success) {
            return CannedHttpServer::answer(200,
                                            json({{"success", success}, {"message", "Betting is closed"}}));
        };
        QTest::newRow("success false") << refusal(false) << "Betting is closed";
        QTest::newRow("success as text") << refusal("true") << "Betting is closed";
        QTest::newRow("success as number") << refusal(1) << "Betting is closed";
        // Without a readable answer the ticket may have been sold: the operator is told so.
        const QString lost = Lucky16BetViewModel::answerLostNotice();
        QTest::newRow("server error") << CannedHttpServer::answer(500, "{}") << lost;
        // A 400 does not count as a lost answer: the toast stays empty and the profile is not read
        // again.
        QTest::newRow("bad request") << CannedHttpServer::answer(400, "{\"message\":\"no\"}") << "";
        QTest::newRow("unreadable") << CannedHttpServer::answer(200, "<html>") << lost;
        QTest::newRow("not an object") << CannedHttpServer::answer(200, "[1]") << lost;
    }
    // Whatever the answer, the board keeps its bets and nothing prints. The expected toast also
    // tells the two kinds of failure apart: the lost-answer notice goes with one profile request
    // and a balance of 990, any other toast with none and the old balance.
    void refusedOrFailed() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        FakeLucky16Api api;
        api.betAnswer = answer;
        Lucky16Stage s(api.http.baseUrl());
        s.place({{1, 10}, {6, 5}});
        const QList<JsonMap> board = s.controller().betList();
        const Points balance = s.profile().balance();
        runTask(s.bet().lucky16BetApi(board, s.context()));
        QVERIFY(spinUntil([&] { return !s.bet().requestInFlight(); }));
        QVERIFY(!s.bet().loading());
        QCOMPARE(s.toastText(), toast);
        QCOMPARE(s.controller().betList(), board);
        QVERIFY(s.controller().printedBets().isEmpty());
        // The notice re-reads the balance, which shows whether the stake was taken.
        const bool unanswered = toast == Lucky16BetViewModel::answerLostNotice();
        QCOMPARE(s.profile().balance(), unanswered ? Points::integer(990) : balance);
        QCOMPARE(api.to(kProfilePath).size(), unanswered ? 1 : 0);
        // Gives a wrongly queued ticket the chance to print; without this the job count could be 0
        // too early.
        s.settle();
        QCOMPARE(s.printers.jobCount(), 0);
    }

    void oneRequestAtATime() {
        FakeLucky16Api api;
        api.holdBets = true;
        Lucky16Stage s(api.http.baseUrl());
        s.place({{1, 10}});
        runTask(s.bet().lucky16BetApi(s.controller().betList(), s.context()));
        QVERIFY(s.bet().requestInFlight());
        // A press a second later: the first answer is still out, so nothing is sent again.
        vg::test::advance(s.manual, 1000ms);
        runTask(s.bet().lucky16BetApi(s.controller().betList(), s.context()));
        QVERIFY(spinUntil([&] { return api.http.heldCount() == 1; }));
        // A request that should not exist cannot be waited for, so this allows 50 ms for a second
        // one to show up.
        QTest::qWait(50);
        QCOMPARE(api.to(kBetPath).size(), 1);
        // A refusal leaves the bets on the board, so the next send still has something to carry.
        QVERIFY(
            api.http.answerHeld(CannedHttpServer::answer(200, json({{"success", false}, {"message", "x"}}))));
        QVERIFY(spinUntil([&] { return !s.bet().requestInFlight(); }));
        // once answered, the next send goes out
        api.holdBets = false;
        runTask(s.bet().lucky16BetApi(s.controller().betList(), s.context()));
        QVERIFY(spinUntil([&] { return !s.bet().requestInFlight(); }));
        // The first send and the one after the answer; the press in between added none.
        QCOMPARE(api.to(kBetPath).size(), 2);
    }

    void pageTakenDownWhileSending() {
        FakeLucky16Api api;
        api.holdBets = true;
        Lucky16Stage s(api.http.baseUrl());
        s.place({{1, 10}});
        runTask(s.bet().lucky16BetApi(s.controller().betList(), s.context()));
        // Replaces the pages while the bet is unanswered, so the acceptance arrives after the page
        // that sent it has left the navigator.
        s.nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard"));
        QVERIFY(spinUntil([&] { return api.http.heldCount() == 1; }));
        QVERIFY(api.http.answerHeld(CannedHttpServer::answer(200, json(vg::test::ticketAnswer()))));
        QVERIFY(spinUntil([&] { return !s.bet().requestInFlight(); }));
        QVERIFY(!s.bet().loading());
        // The board is the application's: the sold bets leave it and their ticket prints.
        QVERIFY(s.controller().betList().isEmpty());
        s.settle();
        QCOMPARE(s.printers.jobCount(), 1);
    }
};

QTEST_MAIN(TestLucky16Bet)
#include "test_lucky16_bet.moc"
