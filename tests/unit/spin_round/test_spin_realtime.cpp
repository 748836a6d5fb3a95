#include "spin_stage.h"
#include "support/stand_in_server.h"

#include "games/spin_to_win/widgets/spin_exit_dialog.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/widgets/exit_pop_up.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::SpinStage;
using Button = SpinController::Button;

// Spin to Win's round against the stand-in server: its ticks under "qrv_spin" on real-time
// server C, the (1, 5) bets sold, the draw's index on the wheel, the win and the balance as the
// server has them, the next round's REPEAT, and leaving.
class SpinRealtimeTest : public QObject {
    Q_OBJECT
    StandInServer server;
    std::unique_ptr<SpinStage> s;

    SpinController& c() { return *s->controller; }

    int emitTick(int status, int seconds) {
        return server
            .control("POST", "/control/spin/tick",
                     QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}})
            .toObject()
            .value("clients")
            .toInt(-1);
    }
    // Ticks come in order: once this one is in, every earlier one has been handled.
    void tickAndWait(int status, int seconds) {
        emitTick(status, seconds);
        QVERIFY(
            test::spinUntil([&] { return c().timerBetTime() == seconds && c().timerStatus() == status; }));
        test::advance(s->manual, 1ms, 1ms);
    }
    bool connected() const {
        auto* socket = qobject_cast<SocketIoClient*>(s->controller->socket());
        return socket && socket->connected();
    }
    int clients() {
        return server.state()
            .value("realtime")
            .toObject()
            .value("spin")
            .toObject()
            .value("clients")
            .toInt(-1);
    }
    double serverWallet() { return server.wallet("demo").toDouble(); }

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    void init() {
        server.reset();
        server.control("POST", "/control/spin/manual", QJsonObject{{"manual", true}});
        s = std::make_unique<SpinStage>(server.spinUrl(), server.realtimeSpinUrl());
        // The profile read goes to the main server, for a session this terminal holds.
        Environment e = env();
        e.gameApiUrl = server.mainUrl();
        installEnvironment(e);
        s->settings.setValue("device_id", "dev-spin");
        server.loginElsewhere("demo", "dev-spin");
    }
    void cleanup() {
        if (s)
            s->controller->disConnectToServer();
        s.reset();
    }

    void aRoundAndTheNext() {
        s->profile().setBalance(Points::integer(1250));
        c().startPage(s->context());
        QVERIFY(test::spinUntil(
            [&] { return connected() && clients() == 1 && !s->results().results().isEmpty(); }));
        QCOMPARE(s->results().results().size(), 10);

        tickAndWait(1, 40);
        c().selectIndex(1, 10);
        c().tapCell(7, s->context());
        c().tapCell(3, s->context());
        QCOMPARE(c().totalPlay(), 20);
        tickAndWait(1, 6);
        tickAndWait(1, 5);
        QVERIFY(test::spinUntil([&] { return server.tickets("spin").size() == 1; }));
        QCOMPARE(server.tickets("spin")[0].toObject().value("amount").toInt(), 20);
        QVERIFY(test::spinUntil([&] { return c().lastBets().size() == 2; }));

        server.control("POST", "/control/spin/next-result", QJsonObject{{"win_number", 7}, {"jackpot", 2}});
        tickAndWait(2, 15);
        QCOMPARE(s->wheel, QStringList({"start"}));
        QVERIFY(c().bets().isEmpty());
        tickAndWait(2, 14);
        tickAndWait(2, 13);
        QVERIFY(test::spinUntil([&] { return s->wheel.size() == 2; }));
        QCOMPARE(s->wheel.at(1), QString("stop 7")); // 7 stands at index 7 of the wheel
        test::advance(s->manual, 4100ms);
        QVERIFY(c().bettingTime());
        QCOMPARE(s->results().winAmount(), 180);
        QCOMPARE(SpinStage::winToast(), QString("180"));
        QCOMPARE(serverWallet(), 1250.0 - 20 + 180);
        QVERIFY(test::spinUntil([&] { return s->balance() == serverWallet(); }));
        tickAndWait(2, 8);
        QCOMPARE(s->results().hubResult(c())->winNumber.value_or(-1), 7);
        test::advance(s->manual, 4s);
        QVERIFY(!c().bettingTime());

        // The next round: REPEAT places the accepted list once, and it is sold again.
        tickAndWait(2, 1);
        tickAndWait(1, 40);
        QVERIFY(c().buttonActive(Button::Repeat));
        c().tapButton(Button::Repeat, s->context());
        QCOMPARE(c().totalPlay(), 20);
        QVERIFY(!c().buttonActive(Button::Repeat));
        tickAndWait(1, 5);
        QVERIFY(test::spinUntil([&] { return server.tickets("spin").size() == 2; }));
        const QJsonObject second = server.tickets("spin")[1].toObject();
        QCOMPARE(second.value("period_no").toInt(),
                 server.tickets("spin")[0].toObject().value("period_no").toInt() + 1);
        QCOMPARE(second.value("bets").toArray().size(), 2);
    }

    // "Yes": the connection closes (one per visit while it lasts), no tick is handled after it,
    // and the lobby is on top of the page.
    void leaving() {
        c().connectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return connected(); }));
        QPointer<QObject> first = c().socket();
        c().startPage(s->context());
        QVERIFY(test::spinUntil([&] { return connected() && clients() == 1; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        tickAndWait(1, 33);

        Route* dialog = showSpinExitDialog(s->page);
        qobject_cast<ExitPopUp*>(dialog->content())->yesButton()->click();
        QVERIFY(!c().socket());
        QCOMPARE(s->nav->top()->name(), QString("/dashboard"));
        QVERIFY(s->page);
        QVERIFY(test::spinUntil([&] { return clients() == 0; }));
        emitTick(1, 32);
        QTest::qWait(300);
        QCOMPARE(c().timerBetTime(), 33);
    }
};

QTEST_MAIN(SpinRealtimeTest)
#include "test_spin_realtime.moc"
