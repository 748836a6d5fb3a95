/*
 * Keeps a Socket.IO session alive over a WebSocket and hands its events to registered listeners. A
 * frame passes through onTextMessage, which handles the Engine.IO layer, then onSocketIoPacket and
 * dispatch. Failures of an active client meet in connectionFailed, which drops the socket, plans
 * the next attempt and then emits a signal. Timers are not cancelled: each remembers m_generation
 * and does nothing once that has moved on, and socket signals are checked against m_socket in the
 * same way. Slots and listeners may disconnect or delete the client, so code after a call to them
 * must not assume it still exists.
 */
#include "platform/realtime/socket_io_client.h"

#include "framework/environment.h"
#include "platform/realtime/socket_io_packet.h"
#include "platform/realtime/web_socket_connection.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace vg {

Q_LOGGING_CATEGORY(lcRealtime, "vg.realtime")

namespace {

// Builds <ws|wss>://host:port<path>/?EIO=4&transport=websocket, or an invalid URL with the reason.
QUrl endpointFor(const SocketIoClient::Options& o, QString* why) {
    // Strict parsing rejects malformed addresses instead of repairing them. The failure paths
    // return an empty QUrl, whose isValid() is false, and that is what connect() tests.
    QUrl url(o.url, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()) {
        *why = QStringLiteral("not a server address");
        return {};
    }
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
        url.setScheme(QStringLiteral("ws"));
    else if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
        url.setScheme(QStringLiteral("wss"));
    else {
        *why = QStringLiteral("unsupported scheme \"%1\"").arg(scheme);
        return {};
    }
    // A path on the base address would name another namespace; only the main one is spoken.
    if (!url.path().isEmpty() && url.path() != QLatin1String("/")) {
        *why = QStringLiteral("the address must not have a path");
        return {};
    }
    QString path = o.path;
    while (path.endsWith(u'/'))
        path.chop(1);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    url.setPath(path + u'/');
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);
    // A WebSocket address may not carry a fragment, and user info from the base address is not
    // passed on either.
    url.setFragment({});
    url.setUserInfo({});
    return url;
}

} // namespace

SocketIoClient::SocketIoClient(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    // A caller can supply its own source of randomness to make the delays predictable; otherwise
    // values from 0 up to 1 come from Qt's global generator.
    if (!m_options.random)
        m_options.random = [] { return QRandomGenerator::global()->generateDouble(); };
}

SocketIoClient::~SocketIoClient() {
    // Cleared before the socket is dropped, so that a failure reported during teardown cannot plan
    // another attempt.
    m_active = false;
    ++m_generation;
    dropSocket(false);
}

Millis SocketIoClient::reconnectDelay(const Options& o, int attempt, double random) {
    // The delay doubles with each attempt. The exponent stops at 30, which keeps the number finite
    // however long the server stays away.
    const double base = double(o.reconnectionDelay.count()) * std::pow(2.0, std::clamp(attempt, 0, 30));
    const double r = std::clamp(random, 0.0, 1.0);
    const double f = std::clamp(o.randomizationFactor, 0.0, 1.0);
    // The random value 0 to 1 is spread over -f to +f. With a base of 4000 ms and f = 0.5 the
    // result lies between 2000 and 6000 ms. The maximum is applied afterwards, so a limit of 5000
    // ms holds for the jittered value too.
    const double jittered = base * (1.0 + f * (2.0 * r - 1.0));
    const double capped = std::min(jittered, double(o.reconnectionDelayMax.count()));
    return Millis(qint64(std::max(0.0, capped)));
}

void SocketIoClient::connect() {
    // Active also covers an attempt under way and the wait before a retry, so a second call does
    // not start a parallel connection.
    if (m_active)
        return;
    QString why;
    m_endpoint = endpointFor(m_options, &why);
    if (!m_endpoint.isValid()) {
        // A wrong address of the build: retrying cannot help.
        const QString message =
            QStringLiteral("Real-time server address \"%1\" is unusable: %2").arg(m_options.url, why);
        qCWarning(lcRealtime).noquote() << message;
        emit connectError(message);
        return;
    }
    m_active = true;
    m_attempts = 0;
    startAttempt();
}

void SocketIoClient::disconnect() {
    const bool wasConnected = m_connected;
    // The state is cleared before anything is sent or emitted, so a slot of connectedChanged
    // already sees the client as stopped. The new generation disables pending timers and ends a
    // dispatch in progress.
    m_active = false;
    m_connected = false;
    ++m_generation;
    // The Socket.IO disconnect must be sent while m_socket is still set; dropSocket clears it and
    // then starts the closing handshake.
    if (m_socket && wasConnected)
        send(encodeSocketIoDisconnect());
    dropSocket(true);
    if (wasConnected) {
        qCInfo(lcRealtime).noquote() << "disconnected from" << peerName();
        emit connectedChanged(false);
    }
}

void SocketIoClient::on(const QString& event, Listener listener) {
    // An empty function is ignored here because calling it later would throw
    // std::bad_function_call.
    if (listener)
        m_listeners[event].push_back(std::move(listener));
}

void SocketIoClient::off(const QString& event) {
    // Raised even when the event has no listeners. A dispatch in progress works on a copy, so the
    // changed epoch is what tells it to stop.
    ++m_listenerEpoch;
    m_listeners.erase(event);
}

void SocketIoClient::clearListeners() {
    ++m_listenerEpoch;
    m_listeners.clear();
}

QString SocketIoClient::peerName() const {
    return m_endpoint.host() + u':' +
           QString::number(m_endpoint.port(m_endpoint.scheme() == QLatin1String("wss") ? 443 : 80));
}

void SocketIoClient::startAttempt() {
    dropSocket(false);
    // Makes the timers of the previous attempt stale before this one sets up its own.
    const quint64 generation = ++m_generation;
    m_engineOpen = false;
    m_sslErrors.clear();

    auto* socket = new WebSocketConnection(kMaxIncomingBytes, this);
    m_socket = socket;
    socket->setExtraCaCertificates(m_options.extraCaCertificates);
    QObject::connect(socket, &WebSocketConnection::textMessageReceived, this,
                     [this, socket](const QString& frame) {
                         // A listener may delete this client; the socket must outlive its own
                         // signal (see dropSocket).
                         const QPointer<SocketIoClient> guard(this);
                         // While this count is above zero, dropSocket defers the delete and
                         // detaches the socket from the client. The count is lowered only if the
                         // client survived the call, as it is a member.
                         ++m_inSocketSignal;
                         onTextMessage(socket, frame);
                         if (guard)
                             --m_inSocketSignal;
                     });
    QObject::connect(socket, &WebSocketConnection::sslErrors, this,
                     [this, socket](const QList<QSslError>& errors) {
                         // Kept for onSocketFailed, which reports the certificate problem in place
                         // of the general cause. startAttempt clears it so that old errors do not
                         // colour a later failure.
                         if (socket == m_socket)
                             m_sslErrors = errors;
                     });
    QObject::connect(socket, &WebSocketConnection::failed, this,
                     [this, socket](const QString& cause) { onSocketFailed(socket, cause); });

    // The limit covers the whole way to the Socket.IO connect answer, not just the opening of the
    // socket, so a server that accepts but stays silent also fails.
    env().scheduler->after(m_options.timeout, this, [this, generation] {
        if (generation == m_generation && m_active && !m_connected)
            connectionFailed(QStringLiteral("No answer from %1 within %2 s")
                                 .arg(peerName())
                                 .arg(double(m_options.timeout.count()) / 1000.0));
    });
    // Last: open() may report a failure at once, which replaces this attempt.
    socket->open(m_endpoint);
}

void SocketIoClient::onSocketFailed(WebSocketConnection* socket, const QString& message) {
    // A socket that has already been replaced or dropped must not fail the attempt that followed
    // it.
    if (socket != m_socket)
        return;
    if (!m_sslErrors.isEmpty()) {
        QStringList reasons;
        for (const QSslError& e : std::as_const(m_sslErrors))
            reasons << e.errorString();
        reasons.removeDuplicates();
        connectionFailed(QStringLiteral("Secure connection to %1 refused, its certificate is not trusted: %2")
                             .arg(peerName(), reasons.join(QStringLiteral("; "))));
        return;
    }
    if (m_connected)
        connectionFailed(QStringLiteral("Connection to %1 lost: %2").arg(peerName(), message));
    else
        connectionFailed(QStringLiteral("Cannot connect to %1: %2").arg(peerName(), message));
}

void SocketIoClient::onTextMessage(WebSocketConnection* socket, const QString& frame) {
    if (socket != m_socket)
        return;
    const auto packet = EngineIoPacket::parse(frame);
    if (!packet)
        return; // not ours to interpret; the ping watch catches a server that has gone astray
    using T = EngineIoPacket::Type;
    switch (packet->type) {
    case T::Open: {
        // A repeated Open is ignored, so the session is not requested twice and the ping window
        // stays as first agreed.
        if (m_engineOpen)
            return;
        const auto handshake = EngineIoHandshake::parse(packet->data);
        if (!handshake) {
            connectionFailed(QStringLiteral("Unexpected answer from %1").arg(peerName()));
            return;
        }
        m_engineOpen = true;
        // The server sends the pings, so silence is accepted for one interval plus its grace time:
        // 25000 and 20000 ms give 45000 ms. The watch starts now because the first ping may fail
        // to come.
        m_pingWindowMs = handshake->pingInterval + handshake->pingTimeout;
        watchPing();
        // The transport is open, but no events flow until the server confirms this request for the
        // main namespace.
        send(encodeSocketIoConnect());
        return;
    }
    case T::Ping:
        if (!m_engineOpen)
            return;
        // The server drops clients that do not answer its pings. Each ping also restarts the watch
        // for the next one.
        send(encodeEngineIoPong());
        watchPing();
        return;
    case T::Close:
        connectionFailed(QStringLiteral("%1 closed the connection").arg(peerName()));
        return;
    case T::Message:
        if (m_engineOpen)
            onSocketIoPacket(packet->data);
        return;
    case T::Pong:
    case T::Upgrade:
    case T::Noop:
        return;
    }
}

void SocketIoClient::onSocketIoPacket(const QString& payload) {
    const auto packet = SocketIoPacket::parse(payload);
    if (!packet || packet->nsp != QLatin1String("/"))
        return;
    using T = SocketIoPacket::Type;
    switch (packet->type) {
    case T::Connect:
        if (m_connected)
            return;
        m_connected = true;
        // The back-off is reset here and not when the transport opens, so a server that opens and
        // then refuses the session still meets growing delays.
        m_attempts = 0;
        qCInfo(lcRealtime).noquote() << "connected to" << peerName();
        emit connectedChanged(true);
        return;
    case T::ConnectError: {
        const QString reason = packet->errorMessage();
        connectionFailed(reason.isEmpty()
                             ? QStringLiteral("%1 refused the connection").arg(peerName())
                             : QStringLiteral("%1 refused the connection: %2").arg(peerName(), reason));
        return;
    }
    case T::Disconnect:
        // The terminal cannot recover on its own otherwise: treated as a loss and retried.
        connectionFailed(QStringLiteral("%1 ended the session").arg(peerName()));
        return;
    case T::Event:
        // Events that arrive before the session is confirmed are dropped, so listeners run only
        // while the client counts as connected.
        if (m_connected)
            dispatch(packet->eventName(), packet->eventArgs());
        return;
    case T::Ack:
    case T::BinaryEvent:
    case T::BinaryAck:
        return; // nothing is ever sent that wants an ack; binary payloads are not used
    }
}

void SocketIoClient::dispatch(const QString& event, const QJsonArray& args) {
    const auto it = m_listeners.find(event);
    if (it == m_listeners.end())
        return;
    // A listener may remove listeners, disconnect or delete the client: call from a copy and
    // stop as soon as any of that happened.
    const std::vector<Listener> listeners = it->second;
    const QPointer<SocketIoClient> guard(this);
    // The epoch reveals removed listeners, and the generation a disconnect or a lost connection. A
    // listener added during the call changes neither and first runs with the next event.
    const quint64 epoch = m_listenerEpoch;
    const quint64 generation = m_generation;
    for (const Listener& listener : listeners) {
        listener(args);
        // The guard comes first because the other two tests read members, which are gone if the
        // listener deleted the client.
        if (!guard || epoch != m_listenerEpoch || generation != m_generation)
            return;
    }
}

void SocketIoClient::connectionFailed(const QString& message) {
    // After a disconnect or a final failure there is nothing left to report or retry.
    if (!m_active)
        return;
    // Remembered before the flag is cleared, because it decides between reporting a lost session
    // and a failed attempt.
    const bool wasConnected = m_connected;
    m_connected = false;
    dropSocket(false);
    if (wasConnected)
        qCInfo(lcRealtime).noquote() << "disconnected:" << message;
    else
        qCWarning(lcRealtime).noquote() << message;
    // Planned before the signals so that a slot calling disconnect() can void the retry. Without
    // reconnection the client is already inactive by then, so a slot may call connect() again.
    scheduleReconnect();

    // Signals last: a slot may disconnect or delete the client.
    if (wasConnected)
        emit connectedChanged(false);
    else
        emit connectError(message);
}

void SocketIoClient::scheduleReconnect() {
    // Raised even when no retry follows, which voids the timeout and ping timers of the failed
    // attempt and stops a dispatch still running.
    const quint64 generation = ++m_generation;
    if (!m_options.reconnection) {
        m_active = false;
        return;
    }
    // The counter is read before it is raised, so the first retry uses attempt 0 and waits about
    // the base delay.
    const Millis delay = reconnectDelay(m_options, m_attempts, m_options.random());
    ++m_attempts;
    env().scheduler->after(delay, this, [this, generation] {
        if (generation == m_generation && m_active)
            startAttempt();
    });
}

void SocketIoClient::watchPing() {
    // Each ping gets its own number. When the timer set at ping 2 fires after ping 3 has arrived,
    // the numbers differ and it does nothing.
    const quint64 ping = ++m_pingGeneration;
    const quint64 generation = m_generation;
    env().scheduler->after(Millis(m_pingWindowMs), this, [this, ping, generation] {
        if (ping == m_pingGeneration && generation == m_generation && m_active)
            connectionFailed(QStringLiteral("No ping from %1 for %2 ms").arg(peerName()).arg(m_pingWindowMs));
    });
}

void SocketIoClient::send(const QString& frame) {
    // With no socket the frame is silently dropped, not kept for the next connection.
    if (m_socket)
        m_socket->sendText(frame);
}

void SocketIoClient::dropSocket(bool graceful) {
    if (!m_socket)
        return;
    WebSocketConnection* socket = m_socket;
    // Cleared, and the signals disconnected, before the socket is closed or aborted, so that
    // ending it on purpose does not come back as a failure. A second call finds null and returns.
    m_socket = nullptr;
    m_engineOpen = false;
    QObject::disconnect(socket, nullptr, this, nullptr);
    const bool closeHandshake = graceful && socket->isOpen();
    if (m_inSocketSignal > 0) {
        // Called from inside this socket's own signal: deleting it now (directly or with the
        // client, its parent, if a listener deletes the client) would pull it from under its
        // emission. The event loop is running, so the deferred delete does happen.
        socket->setParent(nullptr);
        if (closeHandshake)
            socket->close();
        else
            socket->abort();
        socket->deleteLater();
        return;
    }
    if (closeHandshake) {
        // Let the close frame go out; the client's teardown takes the socket along otherwise.
        QObject::connect(socket, &WebSocketConnection::finished, socket, &QObject::deleteLater);
        socket->close();
        return;
    }
    // No closing handshake is wanted or possible here, so the connection is cut at once and the
    // object is deleted from the event loop.
    socket->abort();
    socket->deleteLater();
}

} // namespace vg
