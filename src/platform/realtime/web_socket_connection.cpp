/*
 * Runs the client end of one WebSocket connection over a TCP or TLS socket, driven by the socket's
 * signals. Once connected it sends the HTTP upgrade request, checks the answer, then cuts the
 * buffered bytes into frames, answers pings and joins fragments into text messages. m_state
 * decides what each handler may do and only moves forward, from Idle to Ended, so an object serves
 * a single connection. Errors meet in fail(), which reports a failure, or a normal finish if
 * close() was already under way; abort() ends the connection without either report.
 */
#include "platform/realtime/web_socket_connection.h"

#include <QCryptographicHash>
#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>

namespace vg {

namespace {

// The values are those on the wire. Control frames are the ones with bit 0x08 set, which
// readFrames() uses to tell them from data frames.
enum Opcode : quint8 { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

// Close codes sent when this end gives up on the connection.
constexpr quint16 kProtocolError = 1002;
constexpr quint16 kInvalidText = 1007;
constexpr quint16 kTooBig = 1009;

// A server's answer to the upgrade request is a few hundred bytes; more is not a WebSocket server.
constexpr qsizetype kMaxHandshakeBytes = 16 * 1024;

// The code goes out high byte first: 1000 is 0x03E8, sent as 03 E8.
QByteArray closePayload(quint16 code) {
    const char bytes[2] = {char(code >> 8), char(code & 0xff)};
    return QByteArray(bytes, 2);
}

// The value of a header in the answer's header lines, or an empty one when it is missing.
QByteArray headerValue(const QList<QByteArray>& lines, QByteArrayView name) {
    for (const QByteArray& line : lines) {
        // Only the first colon separates name and value, so a value may contain more. The first
        // line with a matching name wins.
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && QByteArrayView(line).first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

bool hasToken(const QByteArray& list, QByteArrayView token) {
    // Compares whole items, so "keep-alive, Upgrade" holds the token "upgrade" but "upgrades"
    // would not.
    for (const QByteArray& item : list.split(','))
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

WebSocketConnection::WebSocketConnection(qint64 maxIncomingBytes, QObject* parent)
    : QObject(parent), m_maxIncomingBytes(maxIncomingBytes) {}

WebSocketConnection::~WebSocketConnection() {
    if (m_socket) {
        // The socket, a child, would report its own teardown to this half-destroyed object.
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
}

QString WebSocketConnection::tooLarge(qint64 maxIncomingBytes) {
    return QStringLiteral("a frame or message above %1 bytes was refused").arg(maxIncomingBytes);
}

void WebSocketConnection::setExtraCaCertificates(const QList<QSslCertificate>& certificates) {
    m_extraCaCertificates = certificates;
}

void WebSocketConnection::open(const QUrl& url) {
    if (m_state != State::Idle)
        return;
    // Set before the address is checked, because fail() ignores an Idle object. If abort() comes
    // before the queued call runs, the state is Ended and nothing is reported.
    m_state = State::Connecting;
    m_url = url;
    const QString scheme = url.scheme().toLower();
    if ((scheme != QLatin1String("ws") && scheme != QLatin1String("wss")) || url.host().isEmpty()) {
        // Reported from the event loop, like every other failure to connect.
        QMetaObject::invokeMethod(
            this, [this, scheme] { fail(QStringLiteral("not a WebSocket address (\"%1\")").arg(scheme)); },
            Qt::QueuedConnection);
        return;
    }
    const bool secure = scheme == QLatin1String("wss");
    if (secure) {
        // Only here: building a QSslSocket loads the TLS library.
        auto* tls = new QSslSocket(this);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        if (!m_extraCaCertificates.isEmpty())
            configuration.addCaCertificates(m_extraCaCertificates);
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        tls->setSslConfiguration(configuration);
        // The errors are only passed on. Nothing here tells the socket to ignore them, so the TLS
        // handshake fails and onSocketError() follows.
        QObject::connect(tls, &QSslSocket::sslErrors, this, &WebSocketConnection::sslErrors);
        // Waits for encrypted() and not connected(), which comes before the TLS handshake; the
        // upgrade request must not go out until the channel is encrypted.
        QObject::connect(tls, &QSslSocket::encrypted, this, &WebSocketConnection::onConnected);
        m_socket = tls;
    } else {
        m_socket = new QTcpSocket(this);
        QObject::connect(m_socket, &QTcpSocket::connected, this, &WebSocketConnection::onConnected);
    }
    QObject::connect(m_socket, &QTcpSocket::readyRead, this, &WebSocketConnection::onReadyRead);
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, this, &WebSocketConnection::onSocketError);
    QObject::connect(m_socket, &QTcpSocket::disconnected, this, &WebSocketConnection::onDisconnected);
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    if (secure)
        static_cast<QSslSocket*>(m_socket)->connectToHostEncrypted(url.host(), port);
    else
        m_socket->connectToHost(url.host(), port);
}

// Text given in any state but Open is dropped without notice; nothing is queued for later.
void WebSocketConnection::sendText(const QString& message) {
    if (m_state == State::Open)
        writeFrame(Text, message.toUtf8());
}

void WebSocketConnection::close() {
    // Before Open there is no WebSocket to close in good order, and a second close() while Closing
    // cuts the connection at once. Both go through abort(), so finished() does not follow.
    if (m_state != State::Open) {
        abort();
        return;
    }
    // Comes before the socket is shut, so that onDisconnected() finds Closing and emits finished()
    // instead of reporting a lost connection.
    m_state = State::Closing;
    writeFrame(Close, closePayload(1000));
    // Shut once the close frame is written; the server's answer is not waited for.
    m_socket->disconnectFromHost();
}

void WebSocketConnection::abort() {
    // Comes first because aborting the socket can emit disconnected() within the call;
    // onDisconnected() then reaches fail(), which does nothing once Ended.
    m_state = State::Ended;
    m_buffer.clear();
    m_message.clear();
    if (m_socket)
        m_socket->abort();
}

void WebSocketConnection::onConnected() {
    if (m_state != State::Connecting)
        return;
    QByteArray nonce(16, Qt::Uninitialized);
    // Four 32-bit values fill the 16 random bytes that the protocol asks for in the key.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(nonce.data()), 4);
    const QByteArray key = nonce.toBase64();
    // A WebSocket server has to answer with this hash of the key and the protocol's fixed GUID,
    // which shows that it understood this very request.
    m_expectedAccept =
        QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
            .toBase64();

    // Fully encoded, the target and host hold no space or line break.
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    // Keeps a port given in the address and leaves out user name and password, which do not belong
    // in a Host header.
    const QByteArray host = m_url.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toLatin1();
    // onReadyRead() takes no bytes before this state is set.
    m_state = State::Handshaking;
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                    "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                    "\r\nSec-WebSocket-Version: 13\r\n\r\n");
}

void WebSocketConnection::onReadyRead() {
    if (m_state != State::Handshaking && m_state != State::Open && m_state != State::Closing)
        return;
    m_buffer += m_socket->readAll();
    if (m_state == State::Handshaking && !readHandshake())
        return;
    // Frames may arrive in the same read as the end of the upgrade answer. They are handled now,
    // as no further readyRead() need come for them.
    readFrames();
}

bool WebSocketConnection::readHandshake() {
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // Measured only while the blank line is missing, so frames that follow a complete answer
        // do not count towards the limit.
        if (m_buffer.size() > kMaxHandshakeBytes)
            fail(QStringLiteral("the server's answer to the WebSocket upgrade is too long"));
        return false;
    }
    QList<QByteArray> lines = m_buffer.left(end).split('\n');
    // Splitting at the line feed leaves a carriage return on each line, which trimming removes.
    for (QByteArray& line : lines)
        line = line.trimmed();
    // "HTTP/1.1 101 Switching Protocols" puts 101 at index 1. Taking the status line out leaves
    // only header lines for headerValue().
    const QList<QByteArray> status = lines.takeFirst().split(' ');
    if (status.size() < 2 || !status.at(0).startsWith("HTTP/1.")) {
        fail(QStringLiteral("the server did not answer the WebSocket upgrade in HTTP"));
        return false;
    }
    if (status.at(1) != "101") {
        bool numeric = false;
        const int code = status.at(1).toInt(&numeric);
        fail(numeric ? QStringLiteral("the server refused the WebSocket upgrade with status %1").arg(code)
                     : QStringLiteral("the server did not answer the WebSocket upgrade in HTTP"));
        return false;
    }
    // The two tokens are compared without regard to case, but the accept value exactly, since case
    // matters in Base64.
    if (!hasToken(headerValue(lines, "upgrade"), "websocket") ||
        !hasToken(headerValue(lines, "connection"), "upgrade") ||
        headerValue(lines, "sec-websocket-accept") != m_expectedAccept) {
        fail(QStringLiteral("the server's answer to the WebSocket upgrade is not valid"));
        return false;
    }
    // None were offered, so none may be chosen.
    if (!headerValue(lines, "sec-websocket-extensions").isEmpty() ||
        !headerValue(lines, "sec-websocket-protocol").isEmpty()) {
        fail(QStringLiteral("the server chose a WebSocket extension or protocol that was not offered"));
        return false;
    }
    m_buffer.remove(0, end + 4);
    m_state = State::Open;
    return true;
}

// Each round takes one whole frame off the buffer, or returns with the buffer untouched when bytes
// are missing; the next read then starts again at the same header. The state is tested every round
// because handling a frame can end the connection.
void WebSocketConnection::readFrames() {
    while (m_state == State::Open || m_state == State::Closing) {
        if (m_buffer.size() < 2)
            return;
        // Points into m_buffer and is invalid once the buffer changes, so everything needed from
        // the header is copied out before the frame is removed.
        const auto* p = reinterpret_cast<const uchar*>(m_buffer.constData());
        const bool fin = p[0] & 0x80;
        const quint8 opcode = p[0] & 0x0f;
        quint64 length = p[1] & 0x7f;
        qsizetype header = 2;
        if (p[0] & 0x70) {
            fail(QStringLiteral("the server used a WebSocket extension that was not agreed"), kProtocolError);
            return;
        }
        if (p[1] & 0x80) {
            fail(QStringLiteral("the server sent a masked frame"), kProtocolError);
            return;
        }
        // Up to 125 the value is the length itself; 126 announces two more bytes and 127 eight,
        // high byte first. With 126, 01 2C the length is 300 and the payload starts at byte 4.
        if (length == 126) {
            if (m_buffer.size() < 4)
                return;
            length = (quint64(p[2]) << 8) | p[3];
            header = 4;
        } else if (length == 127) {
            if (m_buffer.size() < 10)
                return;
            length = 0;
            for (int i = 2; i < 10; ++i)
                length = (length << 8) | p[i];
            header = 10;
        }

        // Control frames may come between the fragments of a message, so they skip the order and
        // size checks for messages and leave m_inMessage alone.
        if (opcode & 0x08) {
            if (opcode != Close && opcode != Ping && opcode != Pong) {
                fail(QStringLiteral("the server sent an unknown WebSocket frame"), kProtocolError);
                return;
            }
            if (!fin || length > 125) {
                fail(QStringLiteral("the server sent a fragmented or long control frame"), kProtocolError);
                return;
            }
        } else {
            if (opcode != Continuation && opcode != Text && opcode != Binary) {
                fail(QStringLiteral("the server sent an unknown WebSocket frame"), kProtocolError);
                return;
            }
            // One comparison covers both mistakes: a continuation with no message begun, and a new
            // message before the last one is finished.
            if ((opcode == Continuation) != m_inMessage) {
                fail(QStringLiteral("the server sent a message's frames out of order"), kProtocolError);
                return;
            }
            // Refused from the header: the payload is never waited for.
            const quint64 before = opcode == Continuation ? quint64(m_message.size()) : 0;
            // The length is tested alone first, because adding a huge 64-bit one could wrap round
            // to a small sum. With a limit of 1,048,576 and 1,000,000 bytes collected, 48,576 more
            // are taken and 48,577 refused.
            if (length > quint64(m_maxIncomingBytes) || before + length > quint64(m_maxIncomingBytes)) {
                fail(tooLarge(m_maxIncomingBytes), kTooBig);
                return;
            }
        }
        // The checks above guarantee that the whole header is buffered, so the difference is not
        // negative before it becomes unsigned.
        if (quint64(m_buffer.size() - header) < length)
            return;
        const QByteArray payload = m_buffer.mid(header, qsizetype(length));
        // Removed before the frame is handled, since a slot called from takeFrame() may abort and
        // clear the buffer.
        m_buffer.remove(0, header + qsizetype(length));
        if (!takeFrame(fin, opcode, payload))
            return;
    }
}

// Returns false when readFrames() must stop, which includes the case that this object no longer
// exists.
bool WebSocketConnection::takeFrame(bool fin, quint8 opcode, const QByteArray& payload) {
    switch (opcode) {
    case Close:
        if (m_state == State::Closing) {
            m_socket->disconnectFromHost();
            return false;
        }
        // A close that the server starts counts as failed(), not finished(), and is answered with
        // code 1000 on the way.
        fail(QStringLiteral("connection closed"), 1000);
        return false;
    case Ping:
        // The pong has to carry the ping's payload back. While Closing none is sent, as no frame
        // may follow the close frame.
        if (m_state == State::Open)
            writeFrame(Pong, payload);
        return true;
    case Pong:
        return true;
    default:
        break;
    }

    // Only the first frame names the message's type; continuations carry opcode 0, so it is kept
    // until the last one. "ab" without fin, then a continuation "c" with fin, becomes one message
    // "abc".
    if (opcode != Continuation) {
        m_messageOpcode = opcode;
        m_message.clear();
    }
    m_message += payload;
    m_inMessage = !fin;
    if (!fin)
        return true;
    const QByteArray message = std::exchange(m_message, {});
    if (m_messageOpcode != Text || m_state != State::Open)
        return true; // binary messages are not spoken here
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    // Decoding waits for the whole message because a character may be split between fragments. The
    // conversion happens on assignment to a QString, so hasError() means nothing before this line.
    const QString text = utf8.decode(message);
    if (utf8.hasError()) {
        fail(QStringLiteral("the server sent a text message that is not UTF-8"), kInvalidText);
        return false;
    }
    // A slot may abort this connection or delete it later; it must not be read on after either.
    const QPointer<WebSocketConnection> guard(this);
    emit textMessageReceived(text);
    // The guard is tested first, so m_state is not read from a deleted object.
    return guard && m_state == State::Open;
}

void WebSocketConnection::writeFrame(quint8 opcode, const QByteArray& payload) {
    const quint64 length = quint64(payload.size());
    QByteArray frame;
    // 14 is the most that can precede the payload: 2 bytes, 8 of extended length and 4 of mask.
    frame.reserve(payload.size() + 14);
    // 0x80 marks the final frame, so each message leaves in one piece. In the length byte below
    // the same bit announces the mask.
    frame += char(0x80 | opcode);
    if (length < 126) {
        frame += char(0x80 | length);
    } else if (length <= 0xffff) {
        frame += char(0x80 | 126);
        frame += char(length >> 8);
        frame += char(length & 0xff);
    } else {
        frame += char(0x80 | 127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += char((length >> shift) & 0xff);
    }
    // Every client frame is masked with a fresh key.
    const quint32 key = QRandomGenerator::global()->generate();
    const char mask[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
    frame.append(mask, 4);
    const qsizetype start = frame.size();
    frame += payload;
    // Taken after the last append, which could have moved the bytes. It starts past the header and
    // key, as only the payload is masked.
    char* data = frame.data() + start;
    for (qsizetype i = 0; i < payload.size(); ++i)
        data[i] ^= mask[i & 3];
    m_socket->write(frame);
}

void WebSocketConnection::onSocketError() {
    if (m_state == State::Ended)
        return;
    if (m_state == State::Closing) {
        // The connection going down is the end that close() asked for; disconnected() follows.
        return;
    }
    // The disconnected() that may follow finds the state Ended, so one lost connection is reported
    // once.
    fail(m_socket->errorString());
}

void WebSocketConnection::onDisconnected() {
    if (m_state == State::Closing) {
        m_state = State::Ended;
        emit finished();
        return;
    }
    fail(QStringLiteral("connection closed"));
}

void WebSocketConnection::fail(const QString& cause, quint16 closeCode) {
    // Lets only the first cause through; later calls, including those set off by the abort below,
    // do nothing.
    if (m_state == State::Ended || m_state == State::Idle)
        return;
    // Remembered before the state is overwritten, as both the close frame and the choice of signal
    // depend on it.
    const bool open = m_state == State::Open;
    const bool closing = m_state == State::Closing;
    m_state = State::Ended;
    if (m_socket) {
        // Before Open the server does not yet read frames, and in Closing the close frame has
        // already been sent.
        if (open && closeCode != 0) {
            // Best effort: written now if the system takes it, dropped otherwise.
            writeFrame(Close, closePayload(closeCode));
            m_socket->flush();
        }
        m_socket->abort();
    }
    m_buffer.clear();
    m_message.clear();
    // Emitted last, when the socket and buffers are done with, so a slot finds the connection
    // already Ended.
    if (closing)
        emit finished();
    else
        emit failed(cause);
}

} // namespace vg
