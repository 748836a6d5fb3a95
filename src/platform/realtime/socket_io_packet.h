#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vg {

// One Engine.IO 4 packet: over the WebSocket transport every text frame is exactly one packet,
// a type digit followed by its data.
struct EngineIoPacket {
    enum class Type { Open, Close, Ping, Pong, Message, Upgrade, Noop };

    Type type = Type::Noop;
    QString data;

    // Rejects an empty frame and an unknown type digit.
    static std::optional<EngineIoPacket> parse(const QString& frame);
    QString encode() const;
};

// The data of the open packet ("0{...}"): what the server expects from this connection.
struct EngineIoHandshake {
    QString sid;
    int pingInterval = 0; // ms between the server's pings
    int pingTimeout = 0;  // ms the server waits for the answer; also our slack before calling it lost

    // Requires a non-empty "sid" and positive integer "pingInterval" and "pingTimeout".
    static std::optional<EngineIoHandshake> parse(const QString& data);
};

// One Socket.IO 5 packet, carried in an Engine.IO message ("4" + this):
// <type>[<attachments>-][<namespace>,][<ack id>][<json>]
struct SocketIoPacket {
    enum class Type {
        Connect = 0,
        Disconnect = 1,
        Event = 2,
        Ack = 3,
        ConnectError = 4,
        BinaryEvent = 5,
        BinaryAck = 6
    };

    Type type = Type::Connect;
    QString nsp = QStringLiteral("/");
    int attachments = 0; // binary types only
    std::optional<qint64> ackId;
    QJsonValue data = QJsonValue(QJsonValue::Undefined); // Undefined when the packet carries none

    // Checks the data's shape for the type (CONNECT: none or an object; DISCONNECT: none;
    // EVENT/BINARY_EVENT: an array starting with the event name; ACK: an array; CONNECT_ERROR:
    // an object or a text). Anything else is rejected as a whole.
    static std::optional<SocketIoPacket> parse(const QString& payload);
    // The packet without the Engine.IO message prefix.
    QString encode() const;

    // For an EVENT: the event name and the arguments after it.
    QString eventName() const;
    QJsonArray eventArgs() const;
    // For a CONNECT_ERROR: the server's reason ("message" of the object, or the text itself).
    QString errorMessage() const;
};

// Whole frames the client sends.
QString encodeEngineIoPong();
// Socket.IO CONNECT to a namespace ("40" for the main one), with an optional auth payload.
QString encodeSocketIoConnect(const QString& nsp = QStringLiteral("/"), const QJsonObject& auth = {});
QString encodeSocketIoDisconnect(const QString& nsp = QStringLiteral("/"));

} // namespace vg
