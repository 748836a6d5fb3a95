#include "lucky16_stage.h"
#include "support/stand_in_server.h"

#include "platform/realtime/socket_io_client.h"

#include <QJsonObject>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::Lucky16Stage;

// Lucky 16's real-time connection against the stand-in server: its own server and event, one
// connection however often a page opens it, and closing it for good.
class Lucky16RealtimeTest : public QObject {
    Q_OBJECT
    StandInServer server;
    std::unique_ptr<Lucky16Stage> s;

    Lucky16Controller& c() { return *s->controller; }

    // The tick as the server sends it; yields how many clients it reached.
    int emitTick(int status, int seconds) {
        return server
            .control("POST", "/control/lucky16/tick", QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}})
            .toObject()
            .value("clients")
            .toInt(-1);
    }
    bool connected() const { return s->controller->socket() && s->controller->socket()->connected(); }
    int clients() {
        return server.state().value("realtime").toObject().value("lucky16").toObject().value("clients").toInt(-1);
    }

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    void init() {
        server.reset();
        server.control("POST", "/control/lucky16/manual", QJsonObject{{"manual", true}});
        s = std::make_unique<Lucky16Stage>(server.lucky16Url(), server.realtimeLucky16Url());
    }
    void cleanup() {
        if (s)
            s->controller->disConnectToServer();
        s.reset();
    }

    // Two visits without "Yes": the second closes the first's connection, so each tick is
    // handled once.
    void secondVisitHandlesEachTickOnce() {
        c().connectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return connected(); }));
        QPointer<SocketIoClient> first = c().socket();
        c().connectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return connected() && clients() == 1; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);

        QCOMPARE(emitTick(2, 10), 1);
        // Ticks come in order: once the next one is in, the draw's has been handled.
        emitTick(1, 60);
        QVERIFY(test::spinUntil([&] { return c().timerBetTime() == 60; }));
        QCOMPARE(s->wheels, (QStringList{"start1", "start2"}));
    }

    // Leaving by Backspace only pops the page: the ticks still keep the book, but no wheel of
    // the page that went is asked to start.
    void ticksAfterThePageWasPopped() {
        c().connectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return connected(); }));
        s->profile().setBalance(Points::integer(100));
        c().luckyAddBet(1, 5, 0, s->context());
        s->nav->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        emitTick(2, 10);
        emitTick(2, 9);
        QVERIFY(test::spinUntil([&] { return c().timerBetTime() == 9; }));
        QVERIFY(c().betList().isEmpty());
        QVERIFY(s->wheels.isEmpty());
        QVERIFY(connected());
    }

    // The ticks come on the game's own server; after disConnectToServer none reaches it.
    void disconnectEndsTheTicks() {
        c().connectToServer(s->context());
        QVERIFY(test::spinUntil([&] { return connected(); }));
        emitTick(1, 175);
        QVERIFY(test::spinUntil([&] { return c().timerBetTime() == 175; }));
        QCOMPARE(c().message(), QString("PLACE YOUR CHIPS"));

        c().disConnectToServer();
        QVERIFY(!c().socket());
        QVERIFY(test::spinUntil([&] { return clients() == 0; }));
        emitTick(1, 60);
        QTest::qWait(300);
        QCOMPARE(c().timerBetTime(), 175);
        // Nothing else is touched by leaving.
        QCOMPARE(c().message(), QString("PLACE YOUR CHIPS"));
    }
};

QTEST_MAIN(Lucky16RealtimeTest)
#include "test_lucky16_realtime.moc"
