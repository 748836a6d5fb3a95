/*
 * Runs WebSocketConnection against a small hand-written server over a real TCP socket on the local
 * host. Peer answers the upgrade request and then stores the raw bytes the client sends, while
 * Client records the signals of the connection under test. The usual order is listen, set the
 * answer if it differs, open, wait, then send frames and compare both records. Both ends live on
 * the test's thread and move only while the event loop runs, so a result is waited for before it
 * is checked.
 */
#include "common/async_test.h"
#include "platform/realtime/web_socket_connection.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>

using vg::WebSocketConnection;

namespace {

// The limit each tested connection is built with. Being small, it lets a payload one byte over it
// still fit the 16-bit length that frame() writes.
constexpr qint64 kLimit = 1000;

// The handshake rule of RFC 6455: the client's key with a fixed GUID appended, hashed with SHA-1
// and written in base64. A matching value shows that the server read this very key.
QByteArray acceptFor(const QByteArray& key) {
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
        .toBase64();
}

// The extra text must be whole header lines, each with its own line ending, because the last \r\n
// written here is the blank line that ends the headers.
QByteArray switching(const QByteArray& accept, const QByteArray& extra = {}) {
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
           "Sec-WebSocket-Accept: " +
           accept + "\r\n" + extra + "\r\n";
}

// A server frame: never masked unless asked, any bits in the first byte.
QByteArray frame(quint8 first, const QByteArray& payload, bool masked = false) {
    // The first byte holds the final-frame bit 0x80, three reserved bits and the opcode in the low
    // four. So 0x81 is a complete text message, 0x01 the start of one and 0x80 its last
    // continuation.
    QByteArray f;
    f += char(first);
    const quint8 mask = masked ? 0x80 : 0x00;
    // A length below 126 fits in the second byte. Otherwise 126 goes there and two bytes follow,
    // high byte first: 200 becomes 0x00 0xC8. The 64-bit form is not written, so payloads must
    // stay below 65536 bytes.
    if (payload.size() < 126) {
        f += char(mask | payload.size());
    } else {
        f += char(mask | 126);
        f += char(payload.size() >> 8);
        f += char(payload.size() & 0xff);
    }
    if (masked)
        f += QByteArray(4, '\0'); // a zero key leaves the payload as it is
    return f + payload;
}
QByteArray text(const QByteArray& payload) {
    return frame(0x81, payload);
}

// One frame as the client sent it. The final-frame bit is not kept.
struct ClientFrame {
    quint8 opcode;
    bool masked;
    QByteArray payload;
};

// The other end, written on a bare TCP server: reads the upgrade request, answers with what the
// test gives (the request's key in hand), then collects what the client sends.
class Peer : public QObject {
public:
    // Called once, when the request's headers are complete, so a test has to replace it before
    // that. Bytes returned after the headers go out in the same write, which lets a frame arrive
    // together with the answer.
    std::function<QByteArray(const QByteArray& key)> answer = [](const QByteArray& key) {
        return switching(acceptFor(key));
    };
    QByteArray request;
    QByteArray received;
    // Null until the client connects, and owned by the server. send() uses it unchecked, so tests
    // wait for the connection first.
    QTcpSocket* socket = nullptr;
    // Set whenever the socket disconnects, including when the test drops the connection from this
    // side.
    bool closedByClient = false;

    Peer() {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { onData(); });
            QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { closedByClient = true; });
        });
    }
    // Port 0 lets the system pick a free one. url() asks the server for it, so it is useful only
    // after this call.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString& rest = QStringLiteral("/socket.io/?EIO=4&transport=websocket")) const {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(rest));
    }
    void send(const QByteArray& bytes) {
        socket->write(bytes);
        // Pushes the bytes out now instead of on the next pass of the event loop.
        socket->flush();
    }
    // Names match in any case, and trimming removes the \r left by splitting on \n. The value
    // starts after the first colon, so a Host value keeps its port. A header that is missing gives
    // an empty array.
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : request.split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(line.indexOf(':') + 1).trimmed();
        return {};
    }
    // The client's frames received so far, unmasked.
    QList<ClientFrame> frames() const {
        // Parsing starts again from the first byte on every call and changes nothing, so a test
        // can poll this while data is still coming in.
        QList<ClientFrame> out;
        qsizetype at = 0;
        const auto* p = reinterpret_cast<const uchar*>(received.constData());
        while (received.size() - at >= 2) {
            ClientFrame f{quint8(p[at] & 0x0f), bool(p[at + 1] & 0x80), {}};
            qsizetype length = p[at + 1] & 0x7f;
            qsizetype head = 2;
            // The 16-bit form is big-endian: 600 bytes arrive as 0x02 0x58, and 2 * 256 + 88 =
            // 600.
            if (length == 126) {
                length = (p[at + 2] << 8) | p[at + 3];
                head = 4;
            }
            const qsizetype keyAt = at + head;
            // A masked frame has its four key bytes between the length and the payload. The text
            // 40 therefore takes 2 + 4 + 2 = 8 bytes.
            head += f.masked ? 4 : 0;
            // A frame that has not fully arrived is left out. Its bytes stay in the buffer for a
            // later call.
            if (received.size() - at < head + length)
                break;
            f.payload = received.mid(at + head, length);
            // Unmasking is an XOR with the key byte at i modulo 4. An unmasked frame skips the
            // loop and keeps its payload.
            for (qsizetype i = 0; f.masked && i < length; ++i)
                f.payload[i] = char(f.payload[i] ^ p[keyAt + (i & 3)]);
            out << f;
            at += head + length;
        }
        return out;
    }

private:
    // Data belongs to the request until a blank line is seen, and to the frames after that. The
    // read that completes the request goes into it whole, which relies on the client sending no
    // frame before it has the answer.
    void onData() {
        if (!request.contains("\r\n\r\n")) {
            request += socket->readAll();
            // Checked again after the append, so the answer goes out exactly once, on the read
            // that completes the headers.
            if (request.contains("\r\n\r\n"))
                socket->write(answer(header("Sec-WebSocket-Key")));
            return;
        }
        received += socket->readAll();
    }

    QTcpServer m_server;
};

// The connection under test with its signals recorded.
struct Client {
    WebSocketConnection connection{kLimit};
    QStringList messages;
    QStringList failures;
    int finished = 0;

    Client() {
        // The handlers capture this, so a Client has to stay where it was built. It cannot be
        // copied, since its connection is a QObject.
        QObject::connect(&connection, &WebSocketConnection::textMessageReceived, &connection,
                         [this](const QString& m) { messages << m; });
        QObject::connect(&connection, &WebSocketConnection::failed, &connection,
                         [this](const QString& cause) { failures << cause; });
        QObject::connect(&connection, &WebSocketConnection::finished, &connection, [this] { ++finished; });
    }
};

} // namespace

class TestWebSocketConnection : public QObject {
    Q_OBJECT

private slots:
    void upgradesAndCarriesTextBothWays();
    void refusedUpgrades_data();
    void refusedUpgrades();
    void protocolFaultsEndTheConnection_data();
    void protocolFaultsEndTheConnection();
    void fragmentsPingsAndSplitReads();
    void closing_data();
    void closing();
};

void TestWebSocketConnection::upgradesAndCarriesTextBothWays() {
    Peer peer;
    QVERIFY(peer.listen());
    // The first message comes in the same write as the answer to the upgrade.
    peer.answer = [](const QByteArray& key) { return switching(acceptFor(key)) + text("0{\"sid\":\"a\"}"); };
    Client client;
    client.connection.open(peer.url());
    // For this message to arrive, the client must treat what follows the blank line in the same
    // read as the first frame.
    QVERIFY(vg::test::spinUntil([&] { return client.messages.size() == 1; }));
    QCOMPARE(client.messages.at(0), QStringLiteral("0{\"sid\":\"a\"}"));
    QVERIFY(client.connection.isOpen());

    QVERIFY(peer.request.startsWith("GET /socket.io/?EIO=4&transport=websocket HTTP/1.1\r\n"));
    QCOMPARE(peer.header("Host"), QByteArray("127.0.0.1:") + QByteArray::number(peer.url().port()));
    // Header values of this kind are case-insensitive, so they are lowered before comparing.
    QCOMPARE(peer.header("Upgrade").toLower(), QByteArray("websocket"));
    QCOMPARE(peer.header("Connection").toLower(), QByteArray("upgrade"));
    QCOMPARE(peer.header("Sec-WebSocket-Version"), QByteArray("13"));
    // RFC 6455 asks for a 16-byte nonce, sent as 24 base64 characters.
    QCOMPARE(QByteArray::fromBase64(peer.header("Sec-WebSocket-Key")).size(), 16);

    // Client frames are masked; a long one takes the 16-bit length.
    const QString longer(300, u'é');
    client.connection.sendText(QStringLiteral("40"));
    // The 300 characters are 600 bytes in UTF-8, past the 125 that fit the short length.
    client.connection.sendText(longer);
    QVERIFY(vg::test::spinUntil([&] { return peer.frames().size() == 2; }));
    const QList<ClientFrame> frames = peer.frames();
    for (const ClientFrame& f : frames) {
        QCOMPARE(f.opcode, quint8(0x1));
        QVERIFY(f.masked);
    }
    QCOMPARE(frames.at(0).payload, QByteArray("40"));
    QCOMPARE(QString::fromUtf8(frames.at(1).payload), longer);

    peer.send(text("42[\"e\",\"x\"]"));
    QVERIFY(vg::test::spinUntil([&] { return client.messages.size() == 2; }));
    QCOMPARE(client.messages.at(1), QStringLiteral("42[\"e\",\"x\"]"));
    QVERIFY(client.failures.isEmpty());
}

void TestWebSocketConnection::refusedUpgrades_data() {
    using Answer = std::function<QByteArray(const QByteArray&)>;
    // Qt Test checks the column type when it is fetched, so the alias in the test below has to
    // name the same type.
    QTest::addColumn<Answer>("answer");
    // Only a part of the message, looked for with contains().
    QTest::addColumn<QString>("cause");

    QTest::newRow("a status other than 101")
        << Answer([](const QByteArray&) { return QByteArray("HTTP/1.1 400 Bad Request\r\n\r\n"); })
        << "refused the WebSocket upgrade with status 400";
    QTest::newRow("not HTTP") << Answer([](const QByteArray&) { return QByteArray("SSH-2.0-x\r\n\r\n"); })
                              << "did not answer the WebSocket upgrade in HTTP";
    // Well formed, but computed from a key the client did not send.
    QTest::newRow("the wrong accept key")
        << Answer([](const QByteArray&) { return switching(acceptFor("another key")); })
        << "answer to the WebSocket upgrade is not valid";
    QTest::newRow("no upgrade header") << Answer([](const QByteArray& key) {
        return "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
               acceptFor(key) + "\r\n\r\n";
    }) << "answer to the WebSocket upgrade is not valid";
    QTest::newRow("an extension not offered") << Answer([](const QByteArray& key) {
        return switching(acceptFor(key), "Sec-WebSocket-Extensions: permessage-deflate\r\n");
    }) << "extension or protocol that was not offered";
    // There is no blank line in these 20000 bytes, nor in the frame the test adds behind them, so
    // the client has to give up on size.
    QTest::newRow("an answer that never ends") << Answer([](const QByteArray&) {
        return QByteArray("HTTP/1.1 101 OK\r\n") + QByteArray(20000, 'x');
    }) << "answer to the WebSocket upgrade is too long";
}

void TestWebSocketConnection::refusedUpgrades() {
    using Answer = std::function<QByteArray(const QByteArray&)>;
    QFETCH(Answer, answer);
    QFETCH(QString, cause);
    Peer peer;
    QVERIFY(peer.listen());
    // A message right behind a refused answer is never delivered.
    peer.answer = [answer](const QByteArray& key) { return answer(key) + text("0{}"); };
    Client client;
    client.connection.open(peer.url());
    QVERIFY(vg::test::spinUntil([&] { return !client.failures.isEmpty(); }));
    QVERIFY2(client.failures.at(0).contains(cause), qPrintable(client.failures.at(0)));
    QVERIFY(vg::test::spinUntil([&] { return peer.closedByClient; }));
    // Counted after the socket has closed, so that a second failure raised by the disconnect
    // itself would show up here.
    QCOMPARE(client.failures.size(), 1);
    QVERIFY(client.messages.isEmpty());
    QVERIFY(!client.connection.isOpen());
}

void TestWebSocketConnection::protocolFaultsEndTheConnection_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cause");
    // The codes are those of RFC 6455: 1002 for a protocol error, 1007 for data that does not
    // match its type, 1009 for a message too big.
    QTest::addColumn<int>("closeCode");

    QTest::newRow("a masked frame") << frame(0x81, "hi", true) << "masked frame" << 1002;
    // 0xC1 is 0x80 for the final frame, 0x40 for the first reserved bit and 1 for text.
    QTest::newRow("a reserved bit") << frame(0xC1, "hi") << "extension that was not agreed" << 1002;
    QTest::newRow("an unknown data opcode") << frame(0x83, "hi") << "unknown WebSocket frame" << 1002;
    QTest::newRow("an unknown control opcode") << frame(0x8B, "") << "unknown WebSocket frame" << 1002;
    QTest::newRow("a continuation with no message") << frame(0x80, "hi") << "out of order" << 1002;
    // The first frame leaves its message unfinished, so only a continuation or a control frame may
    // come next.
    QTest::newRow("a new message inside another")
        << frame(0x01, "a") + frame(0x81, "b") << "out of order" << 1002;
    QTest::newRow("a fragmented ping") << frame(0x09, "p") << "fragmented or long control frame" << 1002;
    QTest::newRow("a ping above 125 bytes")
        << frame(0x89, QByteArray(126, 'p')) << "fragmented or long control frame" << 1002;
    // 0xC3 opens a two-byte sequence, but 0x28 is not a continuation byte.
    QTest::newRow("text that is not UTF-8") << text("\xc3\x28") << "not UTF-8" << 1007;
    QTest::newRow("a frame over the limit")
        << frame(0x81, QByteArray(kLimit + 1, 'x')) << WebSocketConnection::tooLarge(kLimit) << 1009;
    // 500 and 501 bytes each pass alone but make 1001, so the limit has to be applied to the
    // joined message.
    QTest::newRow("frames over the limit together")
        << frame(0x01, QByteArray(kLimit / 2, 'x')) + frame(0x80, QByteArray(kLimit / 2 + 1, 'x'))
        << WebSocketConnection::tooLarge(kLimit) << 1009;
    // Only the header of a huge frame comes: the refusal cannot wait for its payload.
    QTest::newRow("a huge frame announced") << QByteArray("\x81\x7f\x00\x00\x00\x00\x10\x00\x00\x00", 10)
                                            << WebSocketConnection::tooLarge(kLimit) << 1009;
    // Read as a signed 64-bit number this length is negative, and a plain "greater than the limit"
    // test would let it through.
    QTest::newRow("a length with its top bit set")
        << QByteArray("\x81\x7f\x80\x00\x00\x00\x00\x00\x00\x01", 10) << WebSocketConnection::tooLarge(kLimit)
        << 1009;
}

void TestWebSocketConnection::protocolFaultsEndTheConnection() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    QFETCH(int, closeCode);
    Peer peer;
    QVERIFY(peer.listen());
    Client client;
    client.connection.open(peer.url());
    QVERIFY(vg::test::spinUntil([&] { return client.connection.isOpen(); }));

    // A valid message follows the fault at once. It must never be delivered, which shows that the
    // client stops reading frames there.
    peer.send(bytes + text("after"));
    QVERIFY(vg::test::spinUntil([&] { return !client.failures.isEmpty(); }));
    QVERIFY2(client.failures.at(0).contains(cause), qPrintable(client.failures.at(0)));
    QVERIFY(vg::test::spinUntil([&] { return peer.closedByClient; }));
    QCOMPARE(client.failures.size(), 1);
    QVERIFY(client.messages.isEmpty());
    // The close frame names the fault on its way out.
    const QList<ClientFrame> frames = peer.frames();
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.at(0).opcode, quint8(0x8));
    QCOMPARE(frames.at(0).payload.size(), 2);
    // The close code is two bytes, high byte first: 0x03 0xEA is 1002.
    QCOMPARE((uchar(frames.at(0).payload[0]) << 8) | uchar(frames.at(0).payload[1]), closeCode);
}

void TestWebSocketConnection::fragmentsPingsAndSplitReads() {
    Peer peer;
    QVERIFY(peer.listen());
    Client client;
    client.connection.open(peer.url());
    QVERIFY(vg::test::spinUntil([&] { return client.connection.isOpen(); }));

    // One message in three frames, a ping between them, "é" cut between two frames; a binary
    // message is passed over.
    const QByteArray e = QStringLiteral("é").toUtf8();
    // The accented letter is two bytes in UTF-8, one at the end of the first frame and one at the
    // start of the next. Decoding frame by frame would spoil it, so the bytes have to be joined
    // first. The ping in between must not disturb the half-built message.
    peer.send(frame(0x01, "one " + e.left(1)) + frame(0x89, "are you there") +
              frame(0x00, e.mid(1) + " two") + frame(0x80, " three") + frame(0x82, "\x01\x02") +
              text("next"));
    QVERIFY(vg::test::spinUntil([&] { return client.messages.size() == 2; }));
    QCOMPARE(client.messages.at(0), QStringLiteral("one é two three"));
    QCOMPARE(client.messages.at(1), QStringLiteral("next"));
    // One frame in total: the pong, with the ping's payload. The binary message gets no reply.
    QVERIFY(vg::test::spinUntil([&] { return peer.frames().size() == 1; }));
    QCOMPARE(peer.frames().at(0).opcode, quint8(0xA));
    QCOMPARE(peer.frames().at(0).payload, QByteArray("are you there"));

    // A frame arriving a byte at a time, with a 16-bit length.
    const QByteArray slow = text(QByteArray(200, 's'));
    for (char byte : slow) {
        peer.send(QByteArray(1, byte));
        // Runs the event loop between bytes so that the client can meet the frame in pieces, its
        // four-byte header included.
        QTest::qWait(1);
    }
    QVERIFY(vg::test::spinUntil([&] { return client.messages.size() == 3; }));
    QCOMPARE(client.messages.at(2), QString(200, u's'));
    QVERIFY(client.failures.isEmpty());
}

void TestWebSocketConnection::closing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the client closes") << "client";
    QTest::newRow("the server sends a close frame") << "close frame";
    QTest::newRow("the server drops the connection") << "drop";
}

void TestWebSocketConnection::closing() {
    QFETCH(QString, how);
    Peer peer;
    QVERIFY(peer.listen());
    Client client;
    client.connection.open(peer.url());
    QVERIFY(vg::test::spinUntil([&] { return client.connection.isOpen(); }));

    // A close asked for by the client ends in finished and no failure. When the server ends it,
    // failed is raised and finished is not.
    if (how == QLatin1String("client")) {
        client.connection.close();
        QVERIFY(vg::test::spinUntil([&] { return client.finished == 1; }));
        QVERIFY(client.failures.isEmpty());
    } else {
        if (how == QLatin1String("close frame"))
            peer.send(frame(0x88, QByteArray("\x03\xe9", 2)));
        else
            peer.socket->disconnectFromHost();
        QVERIFY(vg::test::spinUntil([&] { return !client.failures.isEmpty(); }));
        QCOMPARE(client.finished, 0);
    }
    QVERIFY(vg::test::spinUntil([&] { return peer.closedByClient; }));
    // Leaves time for a late or repeated signal before the counts are checked.
    QTest::qWait(20);
    QVERIFY(client.failures.size() <= 1);
    QVERIFY(!client.connection.isOpen());
    // In the drop case the server's end is already going away, so no close frame is expected
    // there.
    if (how != QLatin1String("drop")) {
        // Either way a close frame goes out, the normal closure.
        QCOMPARE(peer.frames().size(), 1);
        QCOMPARE(peer.frames().at(0).opcode, quint8(0x8));
        // 0x03 0xE8 is 1000. The server's frame carried 0x03 0xE9, which is 1001, so the reply is
        // not an echo of its code.
        QCOMPARE(peer.frames().at(0).payload, QByteArray("\x03\xe8", 2));
    }
    // Nothing more is sent once it has ended.
    client.connection.sendText(QStringLiteral("late"));
    QTest::qWait(20);
    // The close frame may be there, but the late text would make a second one.
    QVERIFY(peer.frames().size() <= 1);
}

QTEST_GUILESS_MAIN(TestWebSocketConnection)
#include "test_web_socket_connection.moc"
