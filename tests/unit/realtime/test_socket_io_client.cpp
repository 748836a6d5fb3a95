/*
 * Checks SocketIoClient from connect to reconnect against three kinds of loopback server: a shared
 * test server driven by control calls, a small QWebSocketServer that records what clients send,
 * and a raw TCP server for frames Qt would not send. Two clocks are at work: socket traffic runs
 * in real time, waited for with spinUntil or qWait, while retries and timeouts run on a
 * ManualScheduler that moves only when a test advances it. So a test first waits for the traffic
 * to settle, then advances virtual time, then waits again for the effect. init() installs a new
 * scheduler before the test makes its client, and cleanup() waits until the shared server has no
 * client left.
 */
#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "platform/realtime/game_tick.h"
#include "platform/realtime/socket_io_client.h"
#include "stand_in_server.h"
#include "test_certificates.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHostAddress>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>

using namespace std::chrono_literals;
using vg::Millis;
using vg::SocketIoClient;

namespace {

// The raw frames further down spell this name out instead of using the constant, and its 13
// characters are part of the 22 byte envelope that the size tests count with. A change here has to
// be made there too.
constexpr auto kTickEvent = "mirunjocker12";

// The payload is built as an object, but a listener gets it as JSON text in one string argument,
// which is why the tests pass that argument through GameTick::parse before comparing.
QJsonObject tick(int seconds, int status) {
    return QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}};
}

// A port on loopback that nothing listens on (refuses at once).
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A minimal Engine.IO/Socket.IO server: sends the open packet, answers "40" with `connectAnswer`
// and records what each connection sends.
class FakeServer : public QObject {
public:
    explicit FakeServer(QWebSocketServer::SslMode mode, QObject* parent = nullptr)
        : QObject(parent), m_server(new QWebSocketServer(QStringLiteral("fake"), mode, this)) {
        QObject::connect(m_server, &QWebSocketServer::newConnection, this, [this] {
            // One newConnection signal may find several sockets waiting, so the queue is emptied
            // each time.
            while (QWebSocket* s = m_server->nextPendingConnection()) {
                // The socket is handed to this object and stays allocated after it disconnects.
                // Only its entry in m_sockets goes, so the pointers in that list are those of open
                // connections.
                s->setParent(this);
                m_sockets << s;
                requestUrls << s->requestUrl();
                QObject::connect(s, &QWebSocket::textMessageReceived, this, [this, s](const QString& frame) {
                    // Recorded before it is answered, so a "40" is in the list by the time the
                    // client can report itself connected. An empty connectAnswer sends nothing and
                    // leaves the client waiting.
                    received << frame;
                    if (frame == QLatin1String("40") && !connectAnswer.isEmpty())
                        s->sendTextMessage(connectAnswer);
                });
                QObject::connect(s, &QWebSocket::disconnected, this, [this, s] { m_sockets.removeAll(s); });
                s->sendTextMessage(openPacket);
            }
        });
    }

    bool listen() { return m_server->listen(QHostAddress::LocalHost, 0); }
    void setSslConfiguration(const QSslConfiguration& c) { m_server->setSslConfiguration(c); }
    // The port is known only after listen(), so listen() has to come first. The scheme is the
    // caller's choice: the client is expected to take http and ws alike, and https and wss alike.
    QString url(const QString& scheme) const {
        return QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_server->serverPort());
    }
    int openConnections() const { return int(m_sockets.size()); }
    void sendToAll(const QString& frame) {
        for (QWebSocket* s : std::as_const(m_sockets))
            s->sendTextMessage(frame);
    }

    // pingInterval and pingTimeout add up to the silence the client must tolerate, here 1000 + 500
    // = 1500 ms of virtual time. A test that advances further than that without a ping loses the
    // connection.
    QString openPacket =
        QStringLiteral("0{\"sid\":\"e1\",\"upgrades\":[],\"pingInterval\":1000,\"pingTimeout\":500,"
                       "\"maxPayload\":1000000}");
    QString connectAnswer = QStringLiteral("40{\"sid\":\"s1\"}");
    QStringList received;
    QList<QUrl> requestUrls;

private:
    QWebSocketServer* m_server;
    QList<QWebSocket*> m_sockets;
};

// A WebSocket server written by hand, for frames QWebSocketServer will not send (a header without
// its payload, any size, any opcode). Each connection gets the handshake answer, the open packet
// and the CONNECT answer at once; what the client sends afterwards is not read.
class RawServer : public QObject {
public:
    explicit RawServer(QObject* parent = nullptr) : QObject(parent) {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                // Counts TCP connections, finished handshake or not, and never goes down, so 2
                // means that the client has come back once.
                ++accepted;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
                QObject::connect(s, &QTcpSocket::disconnected, this, [this, s] {
                    // The socket may go before or after its handshake is complete, so it is taken
                    // out of both containers; removing it from the one it is not in does nothing.
                    m_sockets.removeAll(s);
                    m_handshaking.remove(s);
                });
                m_handshaking.insert(s, {});
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int openConnections() const { return int(m_sockets.size()); }
    void sendToAll(const QByteArray& bytes) {
        for (QTcpSocket* s : std::as_const(m_sockets))
            s->write(bytes);
    }

    // A server frame's header (never masked) for a payload of `length` bytes.
    static QByteArray header(quint8 opcode, quint64 length, bool fin = true) {
        QByteArray h;
        h += char((fin ? 0x80 : 0x00) | opcode);
        if (length < 126) {
            h += char(length);
        } else if (length <= 0xffff) {
            h += char(126);
            for (int shift = 8; shift >= 0; shift -= 8)
                h += char((length >> shift) & 0xff);
        } else {
            h += char(127);
            for (int shift = 56; shift >= 0; shift -= 8)
                h += char((length >> shift) & 0xff);
        }
        return h;
    }
    // With fin false the frame is one part of a longer message. The parts after the first must use
    // opcode 0, the continuation opcode, and the last one must set fin.
    static QByteArray frame(quint8 opcode, const QByteArray& payload, bool fin = true) {
        return header(opcode, quint64(payload.size()), fin) + payload;
    }
    static QByteArray text(const QByteArray& payload) { return frame(0x1, payload); }

    // Sent on every new connection right after the handshake: the open packet and the CONNECT answer.
    QByteArray greeting =
        text("0{\"sid\":\"e1\",\"upgrades\":[],\"pingInterval\":25000,\"pingTimeout\":20000}") +
        text("40{\"sid\":\"s1\"}");
    int accepted = 0;

private:
    // Gathers the request until the blank line that ends an HTTP header, then answers it and sends
    // the greeting in the same go. The request may arrive in several reads, so what has come so
    // far is kept per socket.
    void onData(QTcpSocket* s) {
        const auto it = m_handshaking.find(s);
        if (it == m_handshaking.end()) {
            // After the handshake the client's frames are read and dropped, so they do not pile up
            // in the socket's buffer.
            s->readAll();
            return;
        }
        it.value() += s->readAll();
        if (!it.value().contains("\r\n\r\n"))
            return;
        QByteArray key;
        // Header names are compared in lower case because HTTP ignores their case. Only the name
        // is compared that way: the key itself is cut from the original line, as base64 is case
        // sensitive, and trimmed() takes off the space and the trailing carriage return.
        for (const QByteArray& line : it.value().split('\n')) {
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(line.indexOf(':') + 1).trimmed();
        }
        // The entry goes only now that the key has been copied out, since the iterator is dead
        // afterwards. From here on, onData() treats the socket as past its handshake.
        m_handshaking.erase(it);
        // The WebSocket standard fixes this answer: the key with a constant GUID appended, hashed
        // with SHA-1 and written in base64. A client refuses the upgrade when it does not match.
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
                .toBase64();
        s->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Accept: " +
                 accept + "\r\n\r\n");
        s->write(greeting);
        // Added last, so anything sent through sendToAll() follows the greeting on the wire.
        m_sockets << s;
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_handshaking;
    QList<QTcpSocket*> m_sockets;
};

// The wording the client has to use for a size refusal, with its own limit filled in. One test
// looks for it at the end of a log line and another at the end of a connectError message, so a
// change of wording in the client has to be made here as well.
QString refusal() {
    return QStringLiteral("a frame or message above %1 bytes was refused")
        .arg(SocketIoClient::kMaxIncomingBytes);
}

// The Engine.IO message carrying a tick event whose argument pads the frame to `size` bytes.
QByteArray tickFrameOf(qint64 size) {
    const QByteArray head = QByteArrayLiteral("42[\"mirunjocker12\",\"");
    const QByteArray tail = QByteArrayLiteral("\"]");
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

} // namespace

// One object runs all the tests, so the shared server and the certificates, once made, are carried
// from test to test. The scheduler is new for each test, and each data row counts as a test of its
// own.
class TestSocketIoClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectsAndReceivesTicks();
    void otherEventsAreIgnored();
    void offAndClearListeners();
    void disconnectStopsEverything();
    void droppedSocketsReconnect();
    void serverRestartReconnects();

    void opensTheSocketIoPathAndAnswersPings();
    void silenceIsALostConnection();
    void refusedOrEndedSessionIsRetried_data();
    void refusedOrEndedSessionIsRetried();
    void unreadableFramesAreIgnored();
    void oversizedFramesAreRefused_data();
    void oversizedFramesAreRefused();
    void oversizedOpenPacketIsAFailedAttempt();
    void listenerMayDisconnectOrDeleteTheClient_data();
    void listenerMayDisconnectOrDeleteTheClient();
    void unusableAddressIsReported_data();
    void unusableAddressIsReported();

    void backoffDelays_data();
    void backoffDelays();
    void connectTimesOutAndRetries();

    void trustedCertificateConnects();
    void untrustedCertificateIsRefused();

private:
    std::unique_ptr<SocketIoClient> makeClient(const QString& url, double random = 0.5);
    // Waits until the client is connected, moving virtual time on in steps so retries can run.
    bool waitConnected(SocketIoClient& client, Millis virtualLimit = 10s);
    bool makeCertificate();

    vg::StandInServer m_server;
    // The installed environment holds only a raw pointer to this scheduler, so it has to outlive
    // the clients of a test. They are locals of the test functions and are gone before the next
    // init() replaces it.
    std::unique_ptr<vg::ManualScheduler> m_scheduler;
    vg::TestCertificates m_certificates;
    // Null until makeCertificate() has succeeded, and kept from then on.
    QSslConfiguration m_serverTls;
};

void TestSocketIoClient::initTestCase() {
    QVERIFY2(m_server.start(), "the stand-in server did not start");
}

void TestSocketIoClient::init() {
    // Only the ticks a test sends itself: the server's own Lucky 12 clock shares the event.
    m_server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", true}});
    m_scheduler = std::make_unique<vg::ManualScheduler>();
    vg::Environment e;
    // Has to be installed before a test makes its client, so that the client's retries and
    // timeouts run on the clock the test controls.
    e.scheduler = m_scheduler.get();
    vg::installEnvironment(e);
}

void TestSocketIoClient::cleanup() {
    // A restart test that failed half way leaves the server stopped. Starting it on the same port
    // offset keeps that failure from spreading to the tests that follow.
    if (!m_server.isRunning())
        QVERIFY(m_server.start(m_server.portOffset()));
    // The next test starts with no client of ours left on the server.
    QVERIFY(vg::test::spinUntil([this] {
        return m_server.state()
                   .value("realtime")
                   .toObject()
                   .value("lobby")
                   .toObject()
                   .value("clients")
                   .toInt() == 0;
    }));
}

// The random source is a constant, which makes each retry delay exact. The default of 0.5 means no
// jitter, so the first retry comes after exactly 1000 ms; tests that advance by 1 s to get a
// reconnect depend on this.
std::unique_ptr<SocketIoClient> TestSocketIoClient::makeClient(const QString& url, double random) {
    SocketIoClient::Options o;
    o.url = url;
    o.random = [random] { return random; };
    return std::make_unique<SocketIoClient>(o);
}

bool TestSocketIoClient::waitConnected(SocketIoClient& client, Millis virtualLimit) {
    // Each round gives the sockets a short stretch of real time before virtual time moves by 250
    // ms, so an attempt under way can finish before the next timer is due. With the default limit
    // of 10 s that is at most 41 rounds, for t from 0 to 10000 ms.
    for (Millis t{0}; t <= virtualLimit; t += 250ms) {
        if (vg::test::spinUntil([&] { return client.connected(); }, 100))
            return true;
        m_scheduler->advance(250ms);
    }
    return client.connected();
}

void TestSocketIoClient::connectsAndReceivesTicks() {
    auto client = makeClient(m_server.realtimeLobbyUrl());
    QSignalSpy changed(client.get(), &SocketIoClient::connectedChanged);
    QList<QJsonArray> ticks;
    client->on(kTickEvent, [&](const QJsonArray& args) { ticks << args; });
    QVERIFY(!client->connected());
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    client->connect(); // already connected: nothing new
    QCOMPARE(changed.count(), 1);

    m_server.emitEvent("lobby", kTickEvent, tick(120, 1));
    m_server.emitEvent("lobby", kTickEvent, tick(119, 1));
    // The seconds are a string here, not a number. The client must still deliver the event, as it
    // does not judge arguments; it is GameTick::parse that has to turn it down.
    m_server.emitEvent("lobby", kTickEvent, QStringLiteral("{\"timerBetTime\":\"10\",\"timerStatus\":1}"));
    QVERIFY(vg::test::spinUntil([&] { return ticks.size() == 3; }));

    // Each tick arrives as one argument, the JSON text, in the order sent.
    QCOMPARE(ticks.at(0).size(), 1);
    QVERIFY(ticks.at(0).at(0).isString());
    QCOMPARE(vg::GameTick::parse(ticks.at(0).at(0)), (vg::GameTick{120, 1}));
    QCOMPARE(vg::GameTick::parse(ticks.at(1).at(0)), (vg::GameTick{119, 1}));
    QVERIFY(!vg::GameTick::parse(ticks.at(2).at(0)).has_value());
}

void TestSocketIoClient::otherEventsAreIgnored() {
    auto client = makeClient(m_server.realtimeLobbyUrl());
    QList<QJsonArray> ticks;
    client->on(kTickEvent, [&](const QJsonArray& args) { ticks << args; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    // The foreign event is sent before the tick, so once the tick for 49 s is in, the other one
    // has had its chance to arrive. The short wait after it catches a late delivery.
    m_server.emitEvent("lobby", "vortamirunluckycards", tick(50, 1));
    m_server.emitEvent("lobby", kTickEvent, tick(49, 1));
    QVERIFY(vg::test::spinUntil([&] { return !ticks.isEmpty(); }));
    QTest::qWait(50);
    QCOMPARE(ticks.size(), 1);
    QCOMPARE(vg::GameTick::parse(ticks.at(0).at(0)), (vg::GameTick{49, 1}));
}

void TestSocketIoClient::offAndClearListeners() {
    auto client = makeClient(m_server.realtimeLobbyUrl());
    int a = 0, b = 0, c = 0;
    client->on("a", [&](const QJsonArray&) { ++a; });
    // Two listeners on one name must both run, so a single event takes a to 2. off("a") then has
    // to remove both of them, not just one.
    client->on("a", [&](const QJsonArray&) { ++a; });
    client->on("b", [&](const QJsonArray&) { ++b; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    m_server.emitEvent("lobby", "a", tick(1, 1));
    QVERIFY(vg::test::spinUntil([&] { return a == 2; }));

    client->off("a");
    m_server.emitEvent("lobby", "a", tick(1, 1));
    // Event b marks the point up to which the client has read: when it arrives, the a sent before
    // it has been handled, and a still being 2 proves it was dropped. Event c does the same job
    // after clearListeners().
    m_server.emitEvent("lobby", "b", tick(1, 1));
    QVERIFY(vg::test::spinUntil([&] { return b == 1; }));
    QCOMPARE(a, 2);

    client->clearListeners();
    client->on("c", [&](const QJsonArray&) { ++c; });
    m_server.emitEvent("lobby", "a", tick(1, 1));
    m_server.emitEvent("lobby", "b", tick(1, 1));
    m_server.emitEvent("lobby", "c", tick(1, 1));
    QVERIFY(vg::test::spinUntil([&] { return c == 1; }));
    QCOMPARE(a, 2);
    QCOMPARE(b, 1);

    // A listener that removes the listeners stops the rest of that event's listeners.
    int later = 0;
    // Three listeners on c now run in the order they were added: the counter, this one, and the
    // one counting later. The counter takes c to 2, then the list is emptied during the delivery,
    // and the third must not be called from an old copy of it.
    client->on("c", [&](const QJsonArray&) { client->clearListeners(); });
    client->on("c", [&](const QJsonArray&) { ++later; });
    m_server.emitEvent("lobby", "c", tick(1, 1));
    QVERIFY(vg::test::spinUntil([&] { return c == 2; }));
    QTest::qWait(50);
    QCOMPARE(later, 0);
}

void TestSocketIoClient::disconnectStopsEverything() {
    auto client = makeClient(m_server.realtimeLobbyUrl());
    QSignalSpy changed(client.get(), &SocketIoClient::connectedChanged);
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    int ticks = 0;
    client->on(kTickEvent, [&](const QJsonArray&) { ++ticks; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    client->disconnect();
    QVERIFY(!client->connected());
    // Checked without waiting: disconnect() changes the state and emits the signal before it
    // returns. A second disconnect() finds nothing to end and emits nothing.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
    client->disconnect();
    QCOMPARE(changed.count(), 2);

    const auto clients = [this] {
        return m_server.state()
            .value("realtime")
            .toObject()
            .value("lobby")
            .toObject()
            .value("clients")
            .toInt();
    };
    QVERIFY(vg::test::spinUntil([&] { return clients() == 0; }));
    m_server.emitEvent("lobby", kTickEvent, tick(30, 1));
    // 60 s is far beyond the longest retry delay of 5 s, so a timer left behind by disconnect()
    // would fire here and show up as a client on the server or as an error.
    vg::test::advance(*m_scheduler, 60s, 1s);
    QTest::qWait(50);
    QCOMPARE(ticks, 0);
    QCOMPARE(clients(), 0);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(errors.count(), 0);

    // Disconnecting a client that is still connecting stops it too, without a signal.
    client->connect();
    // No events run between the two calls, so the attempt is given up before its socket can finish
    // connecting. The count of changes stays at 2 because connected() never became true.
    client->disconnect();
    vg::test::advance(*m_scheduler, 30s, 1s);
    QTest::qWait(50);
    QVERIFY(!client->connected());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(clients(), 0);

    // And it can be connected again afterwards.
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
}

void TestSocketIoClient::droppedSocketsReconnect() {
    auto client = makeClient(m_server.realtimeLobbyUrl());
    QSignalSpy changed(client.get(), &SocketIoClient::connectedChanged);
    QList<QJsonArray> ticks;
    client->on(kTickEvent, [&](const QJsonArray& args) { ticks << args; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    m_server.control("POST", "/control/drop-sockets", QJsonObject{{"server", "lobby"}});
    QVERIFY(vg::test::spinUntil([&] { return !client->connected(); }));
    QCOMPARE(changed.count(), 2);

    // The first retry waits 1 s (no jitter with this random source).
    m_scheduler->advance(999ms);
    // Real time for a connection that was started too early to complete. Without it the check
    // below could pass simply because the socket had not finished yet.
    QTest::qWait(100);
    QVERIFY(!client->connected());
    m_scheduler->advance(1ms);
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
    QCOMPARE(changed.count(), 3);

    m_server.emitEvent("lobby", kTickEvent, tick(77, 1));
    QVERIFY(vg::test::spinUntil([&] { return ticks.size() == 1; }));
    QCOMPARE(vg::GameTick::parse(ticks.at(0).at(0)), (vg::GameTick{77, 1}));
}

void TestSocketIoClient::serverRestartReconnects() {
    auto client = makeClient(m_server.realtimeLobbyUrl());
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    QList<QJsonArray> ticks;
    client->on(kTickEvent, [&](const QJsonArray& args) { ticks << args; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    // Read before the stop so that the server returns on the same ports; the client keeps the
    // address it was made with.
    const int offset = m_server.portOffset();
    m_server.stop();
    QVERIFY(vg::test::spinUntil([&] { return !client->connected(); }));
    // Retries while the server is away fail and are reported.
    m_scheduler->advance(1s);
    QVERIFY(vg::test::spinUntil([&] { return errors.count() >= 1; }));
    QVERIFY2(errors.at(0).at(0).toString().startsWith("Cannot connect to 127.0.0.1:"),
             qPrintable(errors.at(0).at(0).toString()));

    QVERIFY(m_server.start(offset));
    // Further retries may have failed during the restart, each with a longer delay, so the moment
    // of the next one is not known. waitConnected() steps forward until one succeeds.
    QVERIFY(waitConnected(*client));
    // A server just started on a loaded machine has been seen to miss its first emit; what
    // counts is that ticks reach the client again.
    for (int attempt = 0; attempt < 5 && ticks.isEmpty(); ++attempt) {
        m_server.emitEvent("lobby", kTickEvent, tick(66, 2));
        vg::test::spinUntil([&] { return !ticks.isEmpty(); }, 3000);
    }
    QVERIFY(!ticks.isEmpty());
    // Several identical ticks may have come in by now. Only the first is looked at, so the repeats
    // do no harm.
    QCOMPARE(vg::GameTick::parse(ticks.at(0).at(0)), (vg::GameTick{66, 2}));
}

void TestSocketIoClient::opensTheSocketIoPathAndAnswersPings() {
    FakeServer server(QWebSocketServer::NonSecureMode);
    QVERIFY(server.listen());
    auto client = makeClient(server.url("http"));
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
    QCOMPARE(server.requestUrls.size(), 1);
    const QUrl url = server.requestUrls.at(0);
    // An http address has to become ws, and the client adds the path and the query itself. EIO=4
    // names the Engine.IO protocol version, and the transport goes straight to WebSocket with no
    // polling first.
    QCOMPARE(url.scheme(), QStringLiteral("ws"));
    QCOMPARE(url.path(), QStringLiteral("/socket.io/"));
    QCOMPARE(url.query(), QStringLiteral("EIO=4&transport=websocket"));
    // "40" is the Socket.IO CONNECT packet: 4 for an Engine.IO message, 0 for connect. It must be
    // the only thing sent so far. Below, the server's ping "2" has to be answered with the pong
    // "3".
    QCOMPARE(server.received, QStringList{"40"});

    server.sendToAll("2");
    QVERIFY(vg::test::spinUntil([&] { return server.received.size() == 2; }));
    QCOMPARE(server.received.at(1), QStringLiteral("3"));
}

void TestSocketIoClient::silenceIsALostConnection() {
    FakeServer server(QWebSocketServer::NonSecureMode); // pingInterval 1000 + pingTimeout 500
    QVERIFY(server.listen());
    auto client = makeClient(server.url("ws"));
    QSignalSpy changed(client.get(), &SocketIoClient::connectedChanged);
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    // A ping inside the window starts it again.
    m_scheduler->advance(1000ms);
    server.sendToAll("2");
    // The pong proves that the ping was handled while virtual time stood at 1000 ms. Advancing
    // sooner would let the first window end at 1500 ms. Restarted at 1000, it ends at 2500: still
    // connected at 2499, lost one millisecond later.
    QVERIFY(vg::test::spinUntil([&] { return server.received.contains("3"); }));
    m_scheduler->advance(1499ms);
    QVERIFY(client->connected());
    m_scheduler->advance(1ms);
    QVERIFY(!client->connected());
    QCOMPARE(changed.count(), 2);
    QVERIFY(vg::test::spinUntil([&] { return server.openConnections() == 0; }));

    // Then it reconnects like after any other loss.
    m_scheduler->advance(1s);
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
    QCOMPARE(server.requestUrls.size(), 2);
}

void TestSocketIoClient::refusedOrEndedSessionIsRetried_data() {
    QTest::addColumn<QString>("connectAnswer");
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("error");
    // An empty error marks a row where the session is set up first and then ended by the frame in
    // later. In the other rows the attempt itself has to fail with that text. "44" is a Socket.IO
    // connect error, whose reason may be an object with a message or a plain string.
    QTest::newRow("connect error") << "44{\"message\":\"Not authorized\"}"
                                   << ""
                                   << "refused the connection: Not authorized";
    QTest::newRow("connect error as text") << "44\"Invalid namespace\""
                                           << ""
                                           << "refused the connection: Invalid namespace";
    // The connect answer is a good one here; the test swaps the open packet for one without ping
    // times, and that is what the client has to reject.
    QTest::newRow("bad open packet answer") << "40{\"sid\":\"s1\"}"
                                            << ""
                                            << "Unexpected answer";
    // "41" ends the Socket.IO session while the transport stays up, and "1" closes the Engine.IO
    // transport. Both must count as a loss that is followed by a retry.
    QTest::newRow("server ends the session") << "40{\"sid\":\"s1\"}"
                                             << "41"
                                             << "";
    QTest::newRow("server closes") << "40{\"sid\":\"s1\"}"
                                   << "1"
                                   << "";
}

void TestSocketIoClient::refusedOrEndedSessionIsRetried() {
    QFETCH(QString, connectAnswer);
    QFETCH(QString, later);
    QFETCH(QString, error);
    FakeServer server(QWebSocketServer::NonSecureMode);
    server.connectAnswer = connectAnswer;
    if (QString(QTest::currentDataTag()) == QLatin1String("bad open packet answer"))
        server.openPacket = QStringLiteral("0{\"sid\":\"e1\"}");
    QVERIFY(server.listen());
    auto client = makeClient(server.url("http"));
    QSignalSpy changed(client.get(), &SocketIoClient::connectedChanged);
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    client->connect();

    if (!error.isEmpty()) {
        QVERIFY(vg::test::spinUntil([&] { return errors.count() == 1; }));
        QVERIFY2(errors.at(0).at(0).toString().contains(error), qPrintable(errors.at(0).at(0).toString()));
        // A refused attempt never was a connection, so it is reported through connectError alone.
        // The other branch is the reverse: losing an established session changes connected() and
        // reports no error.
        QCOMPARE(changed.count(), 0);
    } else {
        QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
        server.sendToAll(later);
        QVERIFY(vg::test::spinUntil([&] { return !client->connected(); }));
        QCOMPARE(errors.count(), 0);
    }
    // The client has to close its socket in both cases, also where the server only sent a packet
    // and left the connection open. Only then does the retry make the second request.
    QVERIFY(vg::test::spinUntil([&] { return server.openConnections() == 0; }));
    m_scheduler->advance(1s);
    QVERIFY(vg::test::spinUntil([&] { return server.requestUrls.size() == 2; }));
}

void TestSocketIoClient::unreadableFramesAreIgnored() {
    FakeServer server(QWebSocketServer::NonSecureMode);
    QVERIFY(server.listen());
    auto client = makeClient(server.url("http"));
    QList<QJsonArray> ticks;
    client->on(kTickEvent, [&](const QJsonArray& args) { ticks << args; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    // None of these but the last may reach the listener or end the connection. They include
    // cut-off JSON, an array with no event name, an object in place of the array, the right event
    // in another namespace, a binary event, an acknowledgement and a second open packet. The last
    // one is a good event, and its arrival shows that the frames before it have been read.
    for (const char* frame :
         {"", "9", "x", "4", "42", "42[", "42[1]", "42{\"a\":1}", "42/other,[\"mirunjocker12\",\"x\"]",
          "452-[\"mirunjocker12\",{\"_placeholder\":true,\"num\":0}]", "43[]", "0{\"sid\":\"again\"}",
          "42[\"mirunjocker12\",\"last\"]"})
        server.sendToAll(QString::fromUtf8(frame));
    QVERIFY(vg::test::spinUntil([&] { return !ticks.isEmpty(); }));
    QTest::qWait(50);
    QVERIFY(client->connected());
    QCOMPARE(ticks.size(), 1);
    QCOMPARE(ticks.at(0), QJsonArray{"last"});
}

void TestSocketIoClient::oversizedFramesAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");

    constexpr qint64 limit = SocketIoClient::kMaxIncomingBytes;
    // The limit itself is still allowed and the first size refused is one byte more. The limit
    // applies to the payload; the frame header is not counted.
    QTest::newRow("a tick at the limit") << RawServer::text(tickFrameOf(limit)) << false;
    QTest::newRow("a tick one byte over") << RawServer::text(tickFrameOf(limit + 1)) << true;
    QTest::newRow("a binary frame over") << RawServer::frame(0x2, QByteArray(limit + 1, 'b')) << true;
    {
        // Every frame below the limit, the message they make above it.
        const QByteArray message = tickFrameOf(limit + 1);
        constexpr qsizetype piece = 64 * 1024;
        QByteArray frames;
        for (qsizetype at = 0; at < message.size(); at += piece) {
            // The first piece carries the text opcode, the others are continuations, and only the
            // last sets fin. A message of 150000 bytes would go out as 65536, 65536 and 18928.
            // Comparing with >= also sets fin when the size is an exact multiple of the piece.
            const quint8 opcode = at == 0 ? 0x1 : 0x0;
            frames += RawServer::frame(opcode, message.mid(at, piece), at + piece >= message.size());
        }
        QTest::newRow("a message over, in small frames") << frames << true;
    }
    // Only the header of a 200 MB frame is ever sent: the refusal must come from the header, not
    // from waiting for a payload that never comes.
    QTest::newRow("a 200 MB frame announced") << RawServer::header(0x1, 200'000'000) << true;
}

void TestSocketIoClient::oversizedFramesAreRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    RawServer server;
    QVERIFY(server.listen());
    auto client = makeClient(server.url());
    QSignalSpy changed(client.get(), &SocketIoClient::connectedChanged);
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    QList<QJsonArray> ticks;
    client->on(kTickEvent, [&](const QJsonArray& args) { ticks << args; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    // The loss is logged with its cause: the size, not a read that ran out of time.
    if (refused)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(refusal() + u'$'));
    // The expected log line has to be announced before the bytes that cause it are sent, and the
    // test fails if it never appears.
    server.sendToAll(bytes);
    if (refused) {
        QVERIFY(vg::test::spinUntil([&] { return !client->connected(); }));
        QCOMPARE(changed.count(), 2);
        // The raw server drops a socket from its list when the client closes it. Waiting for that
        // keeps the closing tick at the end of the test on the new connection alone.
        QVERIFY(vg::test::spinUntil([&] { return server.openConnections() == 0; }));
        QVERIFY(ticks.isEmpty());
        // Retried like any loss; ticks flow again on the new connection.
        m_scheduler->advance(1s);
        QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
        QCOMPARE(server.accepted, 2);
        QCOMPARE(errors.count(), 0);
    } else {
        QVERIFY(vg::test::spinUntil([&] { return ticks.size() == 1; }));
        // The frame less its envelope, 42["mirunjocker12","…"].
        QCOMPARE(ticks.at(0).at(0).toString(), QString(SocketIoClient::kMaxIncomingBytes - 22, u'x'));
        // Emptied so that both branches reach the final check with no ticks and can wait for a
        // count of 1.
        ticks.clear();
    }
    // The argument is JSON text inside a JSON string, so its quotes are escaped once for the frame
    // and again for C++. This tick shows that the connection still works, after a large frame as
    // well as after a refusal.
    server.sendToAll(
        RawServer::text("42[\"mirunjocker12\",\"{\\\"timerBetTime\\\":9,\\\"timerStatus\\\":1}\"]"));
    QVERIFY(vg::test::spinUntil([&] { return ticks.size() == 1; }));
    QCOMPARE(vg::GameTick::parse(ticks.at(0).at(0)), (vg::GameTick{9, 1}));
    QVERIFY(client->connected());
}

void TestSocketIoClient::oversizedOpenPacketIsAFailedAttempt() {
    RawServer server;
    const QByteArray greeting = server.greeting;
    // Only the header is sent, so the client has to give up during the opening phase, before it
    // has a session. That makes it a failed attempt, reported by connectError, and not a lost
    // connection.
    server.greeting = RawServer::header(0x1, 200'000'000);
    QVERIFY(server.listen());
    auto client = makeClient(server.url());
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return errors.count() == 1; }));
    QVERIFY2(errors.at(0).at(0).toString().endsWith(refusal()), qPrintable(errors.at(0).at(0).toString()));
    QVERIFY(!client->connected());

    // Put back before the clock moves, because the retry is sent whatever the greeting is when its
    // handshake ends.
    server.greeting = greeting;
    m_scheduler->advance(1s);
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));
    QCOMPARE(errors.count(), 1);
}

void TestSocketIoClient::listenerMayDisconnectOrDeleteTheClient_data() {
    QTest::addColumn<bool>("deleteIt");
    QTest::newRow("disconnect") << false;
    QTest::newRow("delete") << true;
}

void TestSocketIoClient::listenerMayDisconnectOrDeleteTheClient() {
    QFETCH(bool, deleteIt);
    FakeServer server(QWebSocketServer::NonSecureMode);
    QVERIFY(server.listen());
    auto client = makeClient(server.url("http"));
    int calls = 0;
    // The client is destroyed or disconnected from inside its own delivery. It must then touch
    // neither its members nor its list of listeners, and must not call the second listener. The
    // count is raised first because nothing captured may be used once the client is gone.
    client->on(kTickEvent, [&](const QJsonArray&) {
        ++calls;
        if (deleteIt)
            client.reset();
        else
            client->disconnect();
    });
    client->on(kTickEvent, [&](const QJsonArray&) { ++calls; });
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return client->connected(); }));

    // Both frames may arrive in one read: the second must not reach a client that is gone.
    server.sendToAll("42[\"mirunjocker12\",\"a\"]");
    server.sendToAll("42[\"mirunjocker12\",\"b\"]");
    QVERIFY(vg::test::spinUntil([&] { return calls > 0; }));
    QVERIFY(vg::test::spinUntil([&] { return server.openConnections() == 0; }));
    // Long enough for any retry to fall due. One call and one request in total mean that neither
    // the second listener, the second frame nor a leftover timer had any effect.
    m_scheduler->advance(30s);
    QTest::qWait(50);
    QCOMPARE(calls, 1);
    QCOMPARE(server.requestUrls.size(), 1);
    QCOMPARE(bool(client), !deleteIt);
}

void TestSocketIoClient::unusableAddressIsReported_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << "";
    QTest::newRow("no host") << "http://";
    QTest::newRow("other scheme") << "ftp://127.0.0.1:8111";
    // Only a bare address of scheme, host and port is accepted, as the client adds the Socket.IO
    // path itself.
    QTest::newRow("a path") << "http://127.0.0.1:8111/admin";
    QTest::newRow("not a url") << "::::";
}

void TestSocketIoClient::unusableAddressIsReported() {
    QFETCH(QString, url);
    auto client = makeClient(url);
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    client->connect();
    // The error comes out of connect() itself, with no waiting, so the spy has to be set up before
    // the call.
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().contains("unusable"));
    // Nothing is retried: the address cannot get better.
    QCOMPARE(m_scheduler->pending(), 0);
    client->disconnect();
}

void TestSocketIoClient::backoffDelays_data() {
    QTest::addColumn<double>("random");
    QTest::addColumn<QList<int>>("delays");
    // The delay is 1000 ms doubled per attempt, times 0.5 + random, and cut to 5000 ms last. The
    // order shows in the fourth "lowest" value: 8000 * 0.5 = 4000, where cutting first would give
    // 2500. For "quarter", 4000 * 0.75 = 3000 and then 8000 * 0.75 = 6000, cut to 5000.
    QTest::newRow("no jitter") << 0.5 << QList<int>{1000, 2000, 4000, 5000, 5000, 5000};
    QTest::newRow("lowest") << 0.0 << QList<int>{500, 1000, 2000, 4000, 5000, 5000};
    QTest::newRow("highest") << 1.0 << QList<int>{1500, 3000, 5000, 5000, 5000, 5000};
    QTest::newRow("quarter") << 0.25 << QList<int>{750, 1500, 3000, 5000, 5000, 5000};
}

void TestSocketIoClient::backoffDelays() {
    QFETCH(double, random);
    QFETCH(QList<int>, delays);
    auto client = makeClient(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()), random);
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return errors.count() == 1; }));
    // The first error comes from connect() and has no delay, so before step i there are i + 1
    // errors. Each step stops one millisecond short, checks that nothing happened, then moves on
    // by that millisecond. The next error must be in before the clock moves again, because the
    // following delay starts from that failure.
    for (int i = 0; i < delays.size(); ++i) {
        m_scheduler->advance(Millis(delays.at(i) - 1));
        QTest::qWait(20);
        QCOMPARE(errors.count(), i + 1);
        m_scheduler->advance(1ms);
        QVERIFY2(vg::test::spinUntil([&] { return errors.count() == i + 2; }),
                 qPrintable(QString::number(i)));
    }
    client->disconnect();
    // Twice the longest delay, so a retry that survived disconnect() would add an error to the
    // first one and the one for each delay.
    m_scheduler->advance(10s);
    QTest::qWait(20);
    QCOMPARE(errors.count(), delays.size() + 1);

    // The same rule as a function, with the jitter inside its bounds for any random value.
    SocketIoClient::Options o;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const double base = std::min(1000.0 * (1 << attempt), 5000.0);
        for (double r : {0.0, 0.1, 0.37, 0.5, 0.9, 0.999}) {
            const Millis d = SocketIoClient::reconnectDelay(o, attempt, r);
            QVERIFY(d <= 5000ms);
            // The lower bound applies the jitter before the cap, as the client does. For attempt 3
            // and random 0 it is min(8000 * 0.5, 5000) = 4000 ms. Taking half of the capped base
            // would only ask for 2500 and would miss a delay that is too short.
            QVERIFY(d.count() >= qint64(std::min(1000.0 * (1 << attempt) * 0.5, 5000.0)));
            QVERIFY(d.count() <= qint64(base * 1.5));
        }
    }
}

void TestSocketIoClient::connectTimesOutAndRetries() {
    // Accepts the TCP connection and never says a word.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
    QList<QTcpSocket*> accepted;
    // The sockets remain children of the listening server, so the pointers in the list stay good
    // after the client hangs up, and the state of the first can still be read below.
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket* s = silent.nextPendingConnection())
            accepted << s;
    });
    auto client = makeClient(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    client->connect();
    // The TCP connection is up but the WebSocket handshake gets no answer, so only the client's
    // own time limit can end the attempt. Virtual time has not moved yet, so the full 20 s are
    // still ahead.
    QVERIFY(vg::test::spinUntil([&] { return accepted.size() == 1; }));

    m_scheduler->advance(19999ms);
    QTest::qWait(20);
    QCOMPARE(errors.count(), 0);
    m_scheduler->advance(1ms);
    QCOMPARE(errors.count(), 1);
    QVERIFY2(errors.at(0).at(0).toString().contains("within 20 s"),
             qPrintable(errors.at(0).at(0).toString()));
    // Giving up must also close the socket, or each timed out attempt would leave a connection
    // open on the server.
    QVERIFY(vg::test::spinUntil([&] { return accepted.at(0)->state() != QAbstractSocket::ConnectedState; }));

    m_scheduler->advance(1s);
    QVERIFY(vg::test::spinUntil([&] { return accepted.size() == 2; }));
    QVERIFY(!client->connected());
}

// Creates the certificates on first use and answers from m_serverTls afterwards. False means that
// TLS cannot be tested on this machine, and the callers then skip instead of failing. A failed try
// is not remembered, so the next TLS test tries again.
bool TestSocketIoClient::makeCertificate() {
    if (!m_serverTls.isNull())
        return true;
    if (!QSslSocket::supportsSsl() || !m_certificates.make())
        return false;
    m_serverTls = m_certificates.serverConfiguration();
    return !m_serverTls.isNull();
}

void TestSocketIoClient::trustedCertificateConnects() {
    if (!makeCertificate())
        QSKIP("no TLS backend or openssl here");
    FakeServer server(QWebSocketServer::SecureMode);
    server.setSslConfiguration(m_serverTls);
    QVERIFY(server.listen());

    // The options are filled in by hand because makeClient() has no way to pass a CA certificate.
    // The random source keeps its default, which is fine as no retry is timed here.
    SocketIoClient::Options o;
    o.url = server.url("https");
    o.extraCaCertificates = {m_certificates.caCertificate()};
    SocketIoClient client(o);
    QSignalSpy errors(&client, &SocketIoClient::connectError);
    QList<QJsonArray> ticks;
    client.on(kTickEvent, [&](const QJsonArray& args) { ticks << args; });
    client.connect();
    QVERIFY(vg::test::spinUntil([&] { return client.connected(); }));
    QCOMPARE(server.requestUrls.at(0).scheme(), QStringLiteral("wss"));
    server.sendToAll("42[\"mirunjocker12\",\"{\\\"timerBetTime\\\":5,\\\"timerStatus\\\":2}\"]");
    QVERIFY(vg::test::spinUntil([&] { return ticks.size() == 1; }));
    QCOMPARE(vg::GameTick::parse(ticks.at(0).at(0)), (vg::GameTick{5, 2}));
    QCOMPARE(errors.count(), 0);
}

void TestSocketIoClient::untrustedCertificateIsRefused() {
    if (!makeCertificate())
        QSKIP("no TLS backend or openssl here");
    FakeServer server(QWebSocketServer::SecureMode);
    server.setSslConfiguration(m_serverTls);
    QVERIFY(server.listen());

    // The same server certificate as in the trusted case, but the client is not given its CA. That
    // is the only thing that may decide between connecting and refusing.
    auto client = makeClient(server.url("wss"));
    QSignalSpy errors(client.get(), &SocketIoClient::connectError);
    client->connect();
    QVERIFY(vg::test::spinUntil([&] { return errors.count() == 1; }));
    const QString message = errors.at(0).at(0).toString();
    QVERIFY2(message.startsWith("Secure connection to 127.0.0.1:"), qPrintable(message));
    QVERIFY2(message.contains("certificate", Qt::CaseInsensitive), qPrintable(message));
    QVERIFY(!client->connected());
    // Not even the "40" may have been sent: the attempt has to end in the TLS handshake, before
    // any Socket.IO traffic.
    QVERIFY(server.received.isEmpty());

    // Retried like any failed attempt, and refused again.
    m_scheduler->advance(1s);
    QVERIFY(vg::test::spinUntil([&] { return errors.count() == 2; }));
    QVERIFY(server.received.isEmpty());
    QVERIFY(!client->connected());
}

// Runs the tests under a QCoreApplication, which gives sockets their event loop without needing a
// display. The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be
// included after it.
QTEST_GUILESS_MAIN(TestSocketIoClient)
#include "test_socket_io_client.moc"
