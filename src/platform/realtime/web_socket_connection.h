#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

class QTcpSocket;

namespace vg {

// The client end of one WebSocket connection (RFC 6455, no extensions, no subprotocol), text
// messages in and out. A ws:// address goes over a plain QTcpSocket, so the TLS library is never
// loaded for it; wss:// goes over QSslSocket and verifies the peer.
//
// It reports each complete text message, and ends exactly once with failed(cause): a refused or
// lost connection, a handshake or protocol fault, a message above the limit (refused from its
// frame's header, before the payload is read), or the server closing. After close() it ends with
// finished() instead, once the connection is down.
class WebSocketConnection : public QObject {
    Q_OBJECT

public:
    explicit WebSocketConnection(qint64 maxIncomingBytes, QObject* parent = nullptr);
    ~WebSocketConnection() override;

    // The cause given when a frame or message above `maxIncomingBytes` is refused.
    static QString tooLarge(qint64 maxIncomingBytes);

    // Authorities trusted for wss:// on top of the system's.
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

    // Connects to a ws:// or wss:// address (path and query sent as they are). Once only.
    void open(const QUrl& url);
    // Sends one text message; dropped unless the handshake is done and nothing has ended.
    void sendText(const QString& message);
    // On an open connection: a close frame, then the connection is shut and finished() follows.
    // Otherwise the same as abort().
    void close();
    // Drops the connection at once; nothing more is emitted.
    void abort();

    bool isOpen() const { return m_state == State::Open; }

signals:
    void textMessageReceived(const QString& message);
    void sslErrors(const QList<QSslError>& errors);
    void failed(const QString& cause);
    void finished();

private:
    enum class State { Idle, Connecting, Handshaking, Open, Closing, Ended };

    void onConnected();
    void onReadyRead();
    void onSocketError();
    void onDisconnected();
    // Reads the server's answer to the upgrade request; false once the connection has ended.
    bool readHandshake();
    // Takes every complete frame out of the buffer, or as many as come before the connection ends.
    void readFrames();
    bool takeFrame(bool fin, quint8 opcode, const QByteArray& payload);
    void writeFrame(quint8 opcode, const QByteArray& payload);
    void fail(const QString& cause, quint16 closeCode = 0);

    qint64 m_maxIncomingBytes;
    QList<QSslCertificate> m_extraCaCertificates;
    QTcpSocket* m_socket = nullptr;
    State m_state = State::Idle;
    QUrl m_url;
    QByteArray m_expectedAccept;
    QByteArray m_buffer;
    QByteArray m_message; // the fragments of a message still coming
    quint8 m_messageOpcode = 0;
    bool m_inMessage = false;
};

} // namespace vg
