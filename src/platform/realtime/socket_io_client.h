#pragma once

#include "framework/scheduler.h"

#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <vector>

namespace vg {

class WebSocketConnection;

// A listen-only Socket.IO client on the WebSocket transport (Engine.IO 4, main namespace).
// It connects, answers the server's pings, calls the listeners of each event in arrival order
// and reconnects by itself after a failed attempt or a lost connection until disconnect().
// Every delay (backoff, connect time-out, ping watch) runs on env().scheduler.
class SocketIoClient : public QObject {
    Q_OBJECT

public:
    using Listener = std::function<void(const QJsonArray& args)>;

    // The largest frame or message taken from a server (1 MiB; a tick is tens of bytes). A frame
    // that announces more is refused from its header, before its payload is read; the attempt
    // counts as failed (connectError) or the connection as lost, and is retried like any other.
    static constexpr qint64 kMaxIncomingBytes = 1 << 20;

    struct Options {
        // Base address: http, https, ws or wss, host and port, no path ("http://127.0.0.1:8111").
        QString url;
        QString path = QStringLiteral("/socket.io");
        bool reconnection = true; // without a limit on attempts
        Millis reconnectionDelay{1000};
        Millis reconnectionDelayMax{5000};
        double randomizationFactor = 0.5;
        Millis timeout{20000}; // from opening the socket to the server's CONNECT answer
        // Jitter source, uniform in [0, 1); QRandomGenerator when empty.
        std::function<double()> random;
        // Authorities trusted on top of the system's, for test servers. The peer's certificate
        // is verified either way.
        QList<QSslCertificate> extraCaCertificates;
    };

    explicit SocketIoClient(Options options, QObject* parent = nullptr);
    ~SocketIoClient() override;

    // Starts connecting (returns at once); nothing happens if already connecting or connected.
    void connect();
    // Closes the connection and stops every retry; safe to call at any time, any number of times.
    void disconnect();
    bool connected() const { return m_connected; }

    // Listeners stay across reconnections. Several may share one event; off() removes them all.
    void on(const QString& event, Listener listener);
    void off(const QString& event);
    void clearListeners();

    // The wait before retry number `attempt` (0 after the first failure or loss):
    // reconnectionDelay doubled per attempt, moved by up to ±randomizationFactor of itself
    // (random 0 → lowest, 0.5 → none, 1 → highest), never above reconnectionDelayMax.
    static Millis reconnectDelay(const Options& options, int attempt, double random);

signals:
    void connectedChanged(bool connected);
    // One per failed attempt (refused, TLS, time-out, the server's refusal); a retry follows.
    void connectError(const QString& message);

private:
    void startAttempt();
    void onTextMessage(WebSocketConnection* socket, const QString& frame);
    void onSocketFailed(WebSocketConnection* socket, const QString& message);
    void onSocketIoPacket(const QString& payload);
    // A failure before CONNECT was answered (reported as connectError) or a loss after it.
    void connectionFailed(const QString& message);
    void scheduleReconnect();
    void watchPing();
    void dropSocket(bool graceful);
    void send(const QString& frame);
    void dispatch(const QString& event, const QJsonArray& args);
    QString peerName() const;

    Options m_options;
    QUrl m_endpoint;
    WebSocketConnection* m_socket = nullptr;
    bool m_active = false;     // wanted: connecting, connected or waiting to retry
    bool m_connected = false;  // the server answered CONNECT
    bool m_engineOpen = false; // the open packet came
    int m_pingWindowMs = 0;    // pingInterval + pingTimeout from the open packet
    int m_attempts = 0;        // retries since the last successful connection
    quint64 m_generation = 0;  // bumped per attempt and on disconnect(); stale delays check it
    quint64 m_pingGeneration = 0;
    quint64 m_listenerEpoch = 0;
    int m_inSocketSignal = 0; // depth of calls from the socket's message signal
    QList<QSslError> m_sslErrors;
    std::map<QString, std::vector<Listener>> m_listeners;
};

} // namespace vg
