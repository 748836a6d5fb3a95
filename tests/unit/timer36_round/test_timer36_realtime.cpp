#include "support/stand_in_server.h"
#include "timer36_stage.h"

#include "platform/realtime/socket_io_client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::Timer36Stage;

// Timer 36's round against the stand-in server: its ticks under "timer" on real-time server C,
// the bets of (1, 8) sold for the open round, the draw's index on the wheel, and leaving.
class Timer36RealtimeTest : public QObject {
    Q_OBJECT
    StandInServer server;
    // Declared after the server, so the stage is destroyed first, while the server it talks to
    // still exists.
    std::unique_ptr<Timer36Stage> s;

    Timer36Controller& c() { return *s->controller; }

    // Gives back the "clients" number of the server's answer, or -1 when it is missing or no
    // number.
    int emitTick(int status, int seconds) {
        return server
            .control("POST", "/control/timer36/tick",
                     QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}})
            .toObject()
            .value("clients")
            .toInt(-1);
    }
    // Ticks come in order: once this one is in, every earlier one has been handled.
    void tickAndWait(int status, int seconds) {
        // Choose a pair other than the one the controller holds: with (1, 8) already set, the wait
        // could end before the new tick arrives. A failed wait returns from this helper only, and
        // the test goes on.
        emitTick(status, seconds);
        QVERIFY(
            test::spinUntil([&] { return c().timerBetTime() == seconds && c().timerStatus() == status; }));
    }
    bool connected() const {
        auto* socket = qobject_cast<SocketIoClient*>(s->controller->socket());
        return socket && socket->connected();
    }
    // A missing field gives -1 rather than 0, so it cannot pass for "nobody is connected".
    int clients() {
        return server.state()
            .value("realtime")
            .toObject()
            .value("spin")
            .toObject()
            .value("clients")
            .toInt(-1);
    }

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    void init() {
        server.reset();
        server.control("POST", "/control/timer36/manual", QJsonObject{{"manual", true}});
        s = std::make_unique<Timer36Stage>(server.spinUrl(), server.realtimeSpinUrl());
        // The profile read goes to the main server.
        Environment e = env();
        // Only this address changes; the rest of the environment in force is installed again as it
        // was.
        e.gameApiUrl = server.mainUrl();
        installEnvironment(e);
    }
    void cleanup() {
        if (s)
            s->controller->disConnectToServer();
        s.reset();
    }

    void aRound() {
        s->profile().setBalance(Points::integer(1250));
        QVERIFY(test::runTask(s->results().timer36LastResultApi(0, s->context())));
        const int open = c().gameNo();
        QVERIFY(open > 0);
        c().connectToServer(s->context());
        // Both ends must agree before the first tick: the client may be up while the server has
        // not counted it yet.
        QVERIFY(test::spinUntil([&] { return connected() && clients() == 1; }));

        tickAndWait(1, 40);
        c().setSelectedChip(10);
        c().activeSingleBet(17, 10, s->context());
        c().activeSingleBet(44, 10, s->context());
        QCOMPARE(c().totalBet(), 20);
        tickAndWait(1, 10);
        tickAndWait(1, 8);
        QVERIFY(test::spinUntil([&] { return server.tickets("timer36").size() == 1; }));
        const QJsonObject ticket = server.tickets("timer36")[0].toObject();
        QCOMPARE(ticket.value("games_no").toInt(), open);
        QCOMPARE(ticket.value("amount").toInt(), 20);
        QVERIFY(test::spinUntil(
            [&] { return Timer36Stage::bannerAsset() == "assets/timer_36/bet_accepted.png"; }));
        QVERIFY(test::spinUntil([&] { return s->balance() == 1230.0; })); // the server's, after the sale

        tickAndWait(1, 1);
        test::advance(s->manual, 1s);
        QCOMPARE(s->wheels, (QStringList{"wheel", "ball"}));
        // Set before the draw's tick 8, since that tick makes the controller ask for the result.
        server.control("POST", "/control/timer36/next-result", QJsonObject{{"index", 24}});
        tickAndWait(2, 8);
        QVERIFY(test::spinUntil([&] { return s->wheels.size() == 4; }));
        QCOMPARE(s->wheels.mid(2), (QStringList{"stop wheel 24", "stop ball 24"}));
        test::advance(s->manual, 5s);
        QCOMPARE(c().gameNo(), open + 1);
        QCOMPARE(c().numberAt(c().resultIndex()).value_or(-1), 36);
        QVERIFY(c().showWinMarker() && !c().resultPending());
        QVERIFY(test::spinUntil([&] { return !s->winA().winAmount().isNull(); }));
        // Together with the 5 s above this makes 7 s after the stop, when the board is emptied.
        test::advance(s->manual, 2s);
        QVERIFY(c().bets().isEmpty());
    }

    void leavingClosesTheConnection() {
        c().connectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return connected(); }));
        QPointer<QObject> first = c().socket();
        c().connectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return connected() && clients() == 1; }));
        // Deferred deletions have to be run here, or the QPointer would still see the old socket.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        tickAndWait(1, 45);
        c().leaveGame(s->context());
        QVERIFY(!c().socket());
        QVERIFY(test::spinUntil([&] { return clients() == 0; }));
        emitTick(1, 44);
        // Real time, not virtual: a tick that still reached the controller would have 300 ms to
        // turn 45 into 44.
        QTest::qWait(300);
        QCOMPARE(c().timerBetTime(), 45);
        QCOMPARE(s->nav->top()->name(), QString("/dashboard"));
    }
};

QTEST_MAIN(Timer36RealtimeTest)
#include "test_timer36_realtime.moc"
