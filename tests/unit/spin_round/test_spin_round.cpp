#include "spin_stage.h"

#include "framework/async.h"
#include "games/spin_to_win/widgets/spin_exit_dialog.h"
#include "games/spin_to_win/widgets/spin_info_dialog.h"
#include "shell/widgets/exit_pop_up.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::FakeSpinApi;
using vg::test::SpinStage;

namespace {

const QString kBetPath = "/api/spin/bet";
const QString kResultPath = "/api/spin/result";
const QString kHistoryPath = "/api/spin/bet_history";
const QString kProfilePath = "/api/profile/1";

QByteArray json(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The results answer: the latest draw 1201 at wheel index `index` (number 7 at index 7), then
// an earlier one.
QJsonObject resultAnswer(const QJsonValue& index = 7, const QJsonValue& winAmount = 90) {
    QJsonObject latest{{"id", 31}, {"period_no", 1201}, {"win_number", 7}, {"jackpot", 3}};
    if (!index.isUndefined())
        latest["win_index"] = index;
    const QJsonObject earlier{
        {"id", 30}, {"period_no", 1200}, {"win_number", 0}, {"win_index", 0}, {"jackpot", 1}};
    QJsonObject answer{{"success", true}, {"message", "ok"}, {"data", QJsonArray{latest, earlier}}};
    if (!winAmount.isUndefined())
        answer["win_amount"] = winAmount;
    return answer;
}

QString betsText(const QList<JsonMap>& bets) {
    QStringList out;
    for (const JsonMap& b : bets)
        out.append(QStringLiteral("%1:%2")
                       .arg(b.value("game_id").json().toInteger())
                       .arg(b.value("amount").json().toInteger()));
    return out.join(' ');
}

using Ticks = QList<QPair<int, int>>;

QList<int> periods(const QList<spin::SpinResultModel::Data>& items) {
    QList<int> out;
    for (const auto& d : items)
        out.append(d.periodNo.value_or(-1));
    return out;
}

} // namespace

// Spin to Win's round: the tick table and its auto-send, the three requests and their answers,
// the draw's follow-ups in virtual time, the info dialog's closing, leaving, and what a late
// answer or a page taken down is spared.
class SpinRoundTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakeSpinApi> api;
    std::unique_ptr<SpinStage> s;

    SpinController& c() { return *s->controller; }

    // The end of the frame, then the network until nothing is under way.
    void settle() {
        test::advance(s->manual, 1ms, 1ms);
        QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));
        QCoreApplication::processEvents();
        test::advance(s->manual, 1ms, 1ms);
    }
    // A betting phase with bets on 7 (15) and 2 (5).
    void placeBets() {
        s->tick(1, 30);
        c().spinAddBet(7, 5, s->context());
        c().spinAddBet(7, 10, s->context());
        c().spinAddBet(2, 5, s->context());
    }
    // Through the draw to the result's answer: (2, 15) then (2, 13).
    void draw() {
        s->tick(2, 15);
        s->tick(2, 14);
        s->tick(2, 13);
        settle();
    }
    void load(int mode) { test::runTask(s->results().spinResultApi(s->context(), mode)); }

private slots:
    void init() {
        api = std::make_unique<FakeSpinApi>();
        s = std::make_unique<SpinStage>(api->http.baseUrl());
        s->profile().setBalance(Points::integer(1000));
        api->answer(kBetPath, R"({"success":true,"message":"Bet placed"})");
        api->answer(kProfilePath, R"({"success":false})");
    }
    void cleanup() {
        s.reset();
        api.reset();
    }

    void answersReadBack() {
        const QJsonObject answer = resultAnswer(5);
        const spin::SpinResultModel model = spin::SpinResultModel::fromJson(answer);
        QCOMPARE(model.data->size(), 2);
        QCOMPARE(model.data->first().winIndex, 5);
        QCOMPARE(model.winAmount, 90);
        QJsonObject expected = answer;
        QCOMPARE(model.toJson().toJsonObject(), expected);
        QCOMPARE(model.toJson().keys(), QStringList({"success", "message", "win_amount", "data"}));
        const spin::SpinResultModel bare = spin::SpinResultModel::fromJson(QJsonObject{});
        QVERIFY(!bare.success && !bare.data);
        QVERIFY(!bare.toJson().contains("data"));

        const QJsonObject history{
            {"message", "ok"},
            {"success", true},
            {"result_count", 2},
            {"data", QJsonArray{QJsonObject{{"period_no", 1}, {"amount", 5}, {"win_amount", 0}}}}};
        const spin::SpinHistoryModel h = spin::SpinHistoryModel::fromJson(history);
        QCOMPARE(h.toJson().toJsonObject(), history);
        QCOMPARE(h.toJson().keys(), QStringList({"message", "success", "result_count", "data"}));
    }

    // A value of another type than its own fails the whole answer.
    void strictAnswers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("period_no a text") << QByteArray(R"({"success":true,"data":[{"period_no":"12"}]})");
        QTest::newRow("win_index a fraction") << QByteArray(R"({"success":true,"data":[{"win_index":2.5}]})");
        QTest::newRow("success a text") << QByteArray(R"({"success":"true","data":[]})");
        QTest::newRow("win_amount a text") << QByteArray(R"({"success":true,"win_amount":"9","data":[]})");
        QTest::newRow("data an object") << QByteArray(R"({"success":true,"data":{}})");
        QTest::newRow("not an object") << QByteArray(R"([1])");
    }
    void strictAnswers() {
        QFETCH(QByteArray, body);
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        QVERIFY_THROWS_EXCEPTION(AnswerFormatError, spin::SpinResultModel::fromJson(value));
        // Through the request: nothing is stored, as for a network error.
        api->answer(kResultPath, body);
        load(1);
        QVERIFY(s->results().results().isEmpty());
    }

    // (1, 5): the info dialog closes and the round's whole list goes out once, in its order,
    // with the stored user id and no round number.
    void sendAtFive() {
        placeBets();
        c().setIsDialogOpen(true);
        s->tick(1, 6);
        settle();
        QCOMPARE(api->count(kBetPath), 0);
        s->tick(1, 5);
        QVERIFY(!c().isDialogOpen());
        settle();
        QCOMPARE(api->count(kBetPath), 1);
        QCOMPARE(
            api->of(kBetPath).first().body,
            QByteArray(R"({"user_id":"1","bets":[{"game_id":7,"amount":15},{"game_id":2,"amount":5}]})"));
        QVERIFY(c().betSubmitted());
        QCOMPARE(betsText(c().lastBets()), QString("7:15 2:5"));
        // A repeated (1, 5) tick sends nothing more.
        s->tick(1, 5);
        settle();
        QCOMPARE(api->count(kBetPath), 1);
    }

    void emptyListSendsNothing() {
        c().setIsDialogOpen(true);
        s->tick(1, 5);
        settle();
        QVERIFY(!c().isDialogOpen());
        QCOMPARE(api->count(kBetPath), 0);
        QVERIFY(!c().betSubmitted());
    }

    // (2, 15): the wheel starts and the list and "PLAY" empty without a refund.
    void drawStartEmpties() {
        placeBets();
        const double balance = s->balance();
        s->tick(1, 5);
        settle();
        s->tick(2, 15);
        QCOMPARE(s->wheel, QStringList({"start"}));
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(c().totalPlay(), 0);
        QCOMPARE(s->balance(), balance);
        QVERIFY(!c().betSubmitted());
    }

    // Sent bets still listed when a draw or betting phase begins unseen are dropped, not sent
    // (nor charged) again at the next (1, 5).
    void missedDrawStart_data() {
        QTest::addColumn<Ticks>("between");
        QTest::newRow("(2, 15) missed") << Ticks{{2, 14}, {2, 13}};
        QTest::newRow("the whole draw missed") << Ticks{{1, 40}, {1, 39}};
    }
    void missedDrawStart() {
        QFETCH(Ticks, between);
        placeBets();
        const double balance = s->balance();
        s->tick(1, 5);
        settle();
        for (const auto& [status, seconds] : between)
            s->tick(status, seconds);
        settle();
        QVERIFY(c().bets().isEmpty());
        QCOMPARE(c().totalPlay(), 0);
        QCOMPARE(s->balance(), balance);
        QVERIFY(!c().betSubmitted());
        s->tick(1, 30);
        s->tick(1, 5);
        settle();
        QCOMPARE(api->count(kBetPath), 1);
    }

    // REPEAT offers what was sent and accepted, whenever the answer comes: not the next
    // round's bets placed meanwhile.
    void lateAcceptedAnswer() {
        api->held.insert(kBetPath);
        placeBets();
        s->tick(1, 5);
        test::advance(s->manual, 1ms, 1ms);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        s->tick(2, 15);
        s->tick(1, 40);
        c().spinAddBet(4, 50, s->context());
        QVERIFY(api->http.answerHeld(CannedHttpServer::answer(200, R"({"success":true})")));
        settle();
        QCOMPARE(betsText(c().lastBets()), QString("7:15 2:5"));
        QCOMPARE(betsText(c().bets()), QString("4:50"));
    }

    // A refused or failed send says so and reads the balance again; REPEAT keeps the earlier list.
    void refusedOrFailedSend_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"success":false,"message":"Betting is closed"})") << "Betting is closed";
        QTest::newRow("refused without one")
            << 200 << QByteArray(R"({"success":false})") << SpinBetViewModel::refusedText();
        QTest::newRow("server error") << 500 << QByteArray("{}") << SpinBetViewModel::failedText();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << SpinBetViewModel::failedText();
    }
    void refusedOrFailedSend() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        c().takeAcceptedBets({JsonMap{{"game_id", 9}, {"amount", 5}}});
        api->answer(kBetPath, body, status);
        placeBets();
        s->tick(1, 5);
        settle();
        QTEST(SpinStage::shellToast(), "toast");
        QVERIFY(test::spinUntil([&] { return api->count(kProfilePath) == 1; }));
        QCOMPARE(betsText(c().lastBets()), QString("9:5"));
    }

    // (2, 13): the result with the stored user id; the wheel stops at once; 4 s later the bulbs,
    // the list, the balance, "WIN" and the win toast; 8 s later the bulbs go.
    void drawFollowUps() {
        api->answer(kResultPath, json(resultAnswer(7, 90)));
        draw();
        QCOMPARE(api->count(kResultPath), 1);
        QCOMPARE(api->of(kResultPath).first().target, QByteArray("/api/spin/result?user_id=1"));
        QCOMPARE(s->wheel, QStringList({"start", "stop 7"}));
        QVERIFY(!c().bettingTime());
        QVERIFY(s->results().results().isEmpty());
        test::advance(s->manual, 3990ms, 10ms);
        QVERIFY(!c().bettingTime());
        test::advance(s->manual, 20ms, 10ms);
        QVERIFY(c().bettingTime());
        QCOMPARE(periods(s->results().results()), QList<int>({1201, 1200}));
        QCOMPARE(s->results().winAmount(), 90);
        QCOMPARE(SpinStage::winToast(), QString("90"));
        QVERIFY(test::spinUntil([&] { return api->count(kProfilePath) == 1; }));
        test::advance(s->manual, 3980ms, 10ms);
        QVERIFY(c().bettingTime());
        test::advance(s->manual, 20ms, 10ms);
        QVERIFY(!c().bettingTime());
    }

    // The result's tick sent again after its answer has come: the wheel is stopped, the win
    // shown and the balance read for that draw once.
    void resultTickRepeatedAfterItsAnswer() {
        api->answer(kResultPath, json(resultAnswer(7, 90)));
        draw();
        s->tick(2, 13);
        settle();
        QCOMPARE(s->wheel, QStringList({"start", "stop 7"}));
        test::advance(s->manual, 4100ms, 10ms);
        QVERIFY(test::spinUntil([&] { return api->count(kProfilePath) >= 1; }));
        test::advance(s->manual, 500ms, 10ms);
        settle();
        QCOMPARE(api->count(kProfilePath), 1);
        QCOMPARE(s->wheel, QStringList({"start", "stop 7"}));
    }

    void winAmountCases_data() {
        QTest::addColumn<QJsonValue>("winAmount");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a win of 0") << QJsonValue(0) << 0 << "";
        QTest::newRow("no win_amount") << QJsonValue(QJsonValue::Undefined) << 55 << "";
        QTest::newRow("a win") << QJsonValue(270) << 270 << "270";
    }
    void winAmountCases() {
        QFETCH(QJsonValue, winAmount);
        s->results().setWinAmount(55);
        api->answer(kResultPath, json(resultAnswer(7, winAmount)));
        draw();
        test::advance(s->manual, 4100ms);
        QVERIFY(c().bettingTime());
        QCOMPARE(s->results().results().size(), 2);
        QTEST(s->results().winAmount(), "shown");
        QTEST(SpinStage::winToast(), "toast");
    }

    // No stop and no follow-up: a failed request, a refusal, no list, an index the wheel lacks.
    void drawWithoutStop_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray("{}");
        QTest::newRow("success false")
            << 200 << json(QJsonObject{{"success", false}, {"data", QJsonArray{}}});
        QTest::newRow("no list") << 200 << json(QJsonObject{{"success", true}});
        QTest::newRow("empty list") << 200 << json(QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        QTest::newRow("no win_index") << 200 << json(resultAnswer(QJsonValue::Undefined));
        QTest::newRow("win_index 10") << 200 << json(resultAnswer(10));
        QTest::newRow("win_index -1") << 200 << json(resultAnswer(-1));
        QTest::newRow("period_no a text")
            << 200 << QByteArray(R"({"success":true,"data":[{"period_no":"9","win_index":1}]})");
    }
    void drawWithoutStop() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        api->answer(kResultPath, body, status);
        draw();
        QCOMPARE(api->count(kResultPath), 1);
        QCOMPARE(s->wheel, QStringList({"start"}));
        test::advance(s->manual, 9s);
        QVERIFY(!c().bettingTime());
        QVERIFY(s->results().results().isEmpty());
        QCOMPARE(api->count(kProfilePath), 0);
        QVERIFY(SpinStage::winToast().isEmpty());
    }

    // Mode 1 replaces the list only.
    void pageStartLoad() {
        api->answer(kResultPath, json(resultAnswer(3)));
        load(1);
        QCOMPARE(periods(s->results().results()), QList<int>({1201, 1200}));
        QVERIFY(s->wheel.isEmpty());
        test::advance(s->manual, 9s);
        QVERIFY(!c().bettingTime());
        QCOMPARE(api->count(kProfilePath), 0);
    }

    // The hub shows the first result from 8 s left of the draw, and only once this draw's list
    // has been stored: never the draw before's.
    void hub() {
        api->answer(kResultPath, json(resultAnswer(7)));
        load(1); // the list as the page found it: draw 1201 (the draw before, as far as the hub knows)
        const auto hubPeriod = [&] {
            const auto item = s->results().hubResult(c());
            return item ? item->periodNo.value_or(-1) : 0;
        };
        QJsonObject next = resultAnswer(4);
        QJsonArray rows = next["data"].toArray();
        QJsonObject latest = rows[0].toObject();
        latest["period_no"] = 1202;
        rows.prepend(latest);
        next["data"] = rows;
        api->answer(kResultPath, json(next));
        draw();
        for (int t = 12; t >= 8; --t)
            s->tick(2, t);
        QCOMPARE(hubPeriod(), 0); // 8 s left, the answer not yet stored
        s->tick(2, 9);            // (as a repeated tick would)
        test::advance(s->manual, 4100ms);
        QCOMPARE(hubPeriod(), 0); // stored, 9 s left
        s->tick(2, 8);
        QCOMPARE(hubPeriod(), 1202);
        s->tick(2, 1);
        QCOMPARE(hubPeriod(), 1202);
        s->tick(1, 40);
        QCOMPARE(hubPeriod(), 0);
        // The next draw: the hub waits for its own list again.
        s->tick(2, 15);
        s->tick(2, 8);
        QCOMPARE(hubPeriod(), 0);
    }

    // A result answer that arrives after its page is gone, or after its draw has ended, moves
    // no wheel and runs no follow-up.
    void lateResultAnswer_data() {
        QTest::addColumn<bool>("pageGone");
        QTest::newRow("page taken down") << true;
        QTest::newRow("the next round began") << false;
    }
    void lateResultAnswer() {
        QFETCH(bool, pageGone);
        api->held.insert(kResultPath);
        s->tick(2, 15);
        s->tick(2, 13);
        test::advance(s->manual, 1ms, 1ms);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        if (pageGone)
            s->takePageDown();
        else
            s->tick(1, 40);
        QVERIFY(api->http.answerHeld(CannedHttpServer::answer(200, json(resultAnswer(7)))));
        QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));
        QCoreApplication::processEvents();
        test::advance(s->manual, 9s);
        QCOMPARE(s->wheel, QStringList({"start"}));
        QVERIFY(!c().bettingTime());
        QVERIFY(SpinStage::winToast().isEmpty());
        QCOMPARE(api->count(kProfilePath), 0);
    }

    // A late bet answer after the page is gone shows nothing and reads nothing.
    void lateBetAnswerPageGone() {
        api->held.insert(kBetPath);
        placeBets();
        s->tick(1, 5);
        test::advance(s->manual, 1ms, 1ms);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        s->takePageDown();
        QVERIFY(api->http.answerHeld(CannedHttpServer::answer(200, R"({"success":false,"message":"no"})")));
        QVERIFY(test::spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }));
        QCoreApplication::processEvents();
        QVERIFY(SpinStage::shellToast().isEmpty());
        QCOMPARE(api->count(kProfilePath), 0);
    }

    // One result request per kind at a time: a burst of (2, 13) ticks asks once.
    void resultBurst() {
        api->held.insert(kResultPath);
        for (int i = 0; i < 20; ++i)
            s->tick(2, 13);
        test::advance(s->manual, 1ms, 1ms);
        QVERIFY(test::spinUntil([&] { return api->http.heldCount() == 1; }));
        QCoreApplication::processEvents();
        QCOMPARE(api->count(kResultPath), 1);
        QVERIFY(api->http.answerHeld(CannedHttpServer::answer(200, "{}")));
    }

    void historyRequests() {
        const QJsonObject three{
            {"success", true},
            {"data", QJsonArray{QJsonObject{{"period_no", 3}}, QJsonObject{{"period_no", 2}},
                                QJsonObject{{"period_no", 1}}}}};
        api->answer(kHistoryPath, json(three));
        test::runTask(s->history().spinHistoryApi());
        QCOMPARE(api->of(kHistoryPath).first().target,
                 QByteArray("/api/spin/bet_history?limit=10&user_id=1"));
        QCOMPARE(s->history().history()->data->size(), 3);
        // Not successful, or unreadable: the earlier history stays.
        api->answer(kHistoryPath, R"({"success":false,"data":[]})");
        test::runTask(s->history().spinHistoryApi());
        api->answer(kHistoryPath, R"({"success":true,"data":[{"amount":"5"}]})");
        test::runTask(s->history().spinHistoryApi());
        QCOMPARE(s->history().history()->data->size(), 3);
        // Without a stored user id nothing is asked.
        s->settings.remove("token");
        test::runTask(s->history().spinHistoryApi());
        QCOMPARE(api->count(kHistoryPath), 3);
    }

    // The (1, 5) tick closes the info dialog, and only it; its flag clears however it closes.
    void infoDialogClosing() {
        Route* dialog = openInfoSpinDialog(s->page);
        QVERIFY(dialog && c().isDialogOpen() && c().infoDialog() == dialog);
        QVERIFY(!openInfoSpinDialog(s->page)); // one at a time
        s->tick(1, 5);
        QCOMPARE(s->nav->top()->page(), s->page.data());
        QVERIFY(!c().isDialogOpen());

        // Another route over it: the tick leaves both alone.
        dialog = openInfoSpinDialog(s->page);
        QVERIFY(dialog);
        Route* other = s->nav->showDialog(new QWidget);
        s->tick(1, 5);
        QCOMPARE(s->nav->top(), other);
        QCOMPARE(s->nav->depth(), 3);
        QVERIFY(c().isDialogOpen());
        // Closed another way (the navigator clears it): the flag goes with it.
        s->nav->pop();
        s->nav->pop();
        QVERIFY(!c().isDialogOpen());
        QVERIFY(openInfoSpinDialog(s->page));
    }

    // "Yes": the connection closes, the lobby opens on top, the page and dialog stay beneath.
    void leaving() {
        c().connectToServer(s->context());
        QPointer<QObject> first = c().socket();
        QVERIFY(first);
        // A second start closes the earlier connection first.
        c().connectToServer(s->context());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first && c().socket());

        Route* dialog = showSpinExitDialog(s->page);
        QVERIFY(dialog);
        auto* popUp = qobject_cast<ExitPopUp*>(dialog->content());
        QVERIFY(popUp);
        QCOMPARE(popUp->message(), ExitPopUp::defaultMessage);
        popUp->yesButton()->click();
        QVERIFY(!c().socket());
        QCOMPARE(s->nav->top()->name(), QString("/dashboard"));
        QCOMPARE(s->nav->depth(), 3);
        QVERIFY(s->page && !dialog->disposed());
        // "No" only closes the dialog.
        Route* again = showSpinExitDialog(s->page);
        qobject_cast<ExitPopUp*>(again->content())->noButton()->click();
        QVERIFY(again->disposed() || !s->nav->routes().contains(again));
        QCOMPARE(s->nav->top()->name(), QString("/dashboard"));
    }
};

QTEST_MAIN(SpinRoundTest)
#include "test_spin_round.moc"
