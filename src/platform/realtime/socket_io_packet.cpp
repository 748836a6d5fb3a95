/*
 * Translates between text frames and packet structs in two layers: the outer type digit is taken
 * off first, and what remains is either the handshake JSON of an open packet or a Socket.IO packet
 * inside a message. Parsing answers nullopt for malformed input, so a caller gets a packet whose
 * data fits its type or nothing. Encoding runs the other way, a Socket.IO packet becoming the data
 * of an Engine.IO message. No function keeps state between calls, so they can be used in any
 * order.
 */
#include "platform/realtime/socket_io_packet.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

namespace vg {

namespace {

// Ack ids and attachment counts beyond this many digits are not something a server sends; it
// also keeps the conversion inside qint64.
constexpr int kMaxDigits = 15;

// Any JSON value, scalars included: QJsonDocument only takes objects and arrays at the top, so
// the text is parsed as the single element of an array. "[" + text + "]" is a one-element array
// exactly when text is one JSON value; anything else fails or has more elements.
std::optional<QJsonValue> parseJsonValue(QStringView text) {
    const QByteArray wrapped = "[" + text.toUtf8() + "]";
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    // The size test catches text that is still a valid array once wrapped: "1,2" gives two
    // elements and empty text gives none.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

QString jsonText(const QJsonValue& v) {
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // A scalar: written as the single element of an array, then unwrapped.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    // Drops the two brackets: ["a"] is 5 bytes, and the 3 from index 1 are "a" with its quotes.
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

// Reads up to kMaxDigits decimal digits at `pos`; nullopt if there are none, too many, or the
// value is above `max` (the field's own type), so nothing is truncated on the way in.
std::optional<qint64> readNumber(QStringView s, qsizetype& pos, qint64 max) {
    // `pos` moves past the digits even when the result is nullopt, so callers have to give up on
    // the packet then.
    const qsizetype start = pos;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9')
        ++pos;
    const qsizetype n = pos - start;
    if (n == 0 || n > kMaxDigits)
        return std::nullopt;
    const qint64 value = s.mid(start, n).toLongLong();
    // The digit limit alone does not protect an int field: 9999999999 has only 10 digits but is
    // above the int maximum.
    if (value > max)
        return std::nullopt;
    return value;
}

// Undefined means that the packet carried no data. A JSON null is a value, so "0null" is refused
// as a CONNECT.
bool dataFits(SocketIoPacket::Type type, const QJsonValue& data) {
    using T = SocketIoPacket::Type;
    switch (type) {
    case T::Connect:
        return data.isUndefined() || data.isObject();
    case T::Disconnect:
        return data.isUndefined();
    case T::Event:
    case T::BinaryEvent:
        // ["tick",1] passes; [] and [1] do not, so eventName() has a string to return for a parsed
        // event.
        return data.isArray() && !data.toArray().isEmpty() && data.toArray().at(0).isString();
    case T::Ack:
    case T::BinaryAck:
        return data.isArray();
    case T::ConnectError:
        return data.isObject() || data.isString();
    }
    return false;
}

} // namespace

std::optional<EngineIoPacket> EngineIoPacket::parse(const QString& frame) {
    if (frame.isEmpty())
        return std::nullopt;
    EngineIoPacket p;
    switch (frame.at(0).unicode()) {
    case u'0':
        p.type = Type::Open;
        break;
    case u'1':
        p.type = Type::Close;
        break;
    case u'2':
        p.type = Type::Ping;
        break;
    case u'3':
        p.type = Type::Pong;
        break;
    case u'4':
        p.type = Type::Message;
        break;
    case u'5':
        p.type = Type::Upgrade;
        break;
    case u'6':
        p.type = Type::Noop;
        break;
    default:
        return std::nullopt;
    }
    p.data = frame.mid(1);
    return p;
}

QString EngineIoPacket::encode() const {
    // Relies on the enumerators standing in wire order, Open as 0 to Noop as 6; reordering Type
    // would change the frames sent.
    return QString::number(int(type)) + data;
}

std::optional<EngineIoHandshake> EngineIoHandshake::parse(const QString& data) {
    const auto value = parseJsonValue(data);
    if (!value || !value->isObject())
        return std::nullopt;
    const QJsonObject o = value->toObject();
    // Gives 0 for a missing, non-numeric, fractional or out-of-range value, so one test for 0
    // below covers every bad case.
    const auto positiveInt = [&o](const char* key) -> int {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isDouble())
            return 0;
        const double d = v.toDouble();
        // The range is tested before the cast, which is undefined for a double too big for qint64.
        // Two values at the limit add up to 2,000,000,000, which still fits an int.
        if (d < 1 || d > 1e9 || d != double(qint64(d)))
            return 0;
        return int(d);
    };
    EngineIoHandshake h;
    h.sid = o.value(QLatin1String("sid")).toString();
    h.pingInterval = positiveInt("pingInterval");
    h.pingTimeout = positiveInt("pingTimeout");
    if (h.sid.isEmpty() || h.pingInterval == 0 || h.pingTimeout == 0)
        return std::nullopt;
    return h;
}

// Walks the optional parts from left to right, `pos` standing at the first unread character. For
// 51-/a,7["x"] that gives type 5, 1 attachment, namespace /a, ack id 7 and the array as data.
std::optional<SocketIoPacket> SocketIoPacket::parse(const QString& payload) {
    const QStringView s(payload);
    if (s.isEmpty() || s[0] < u'0' || s[0] > u'6')
        return std::nullopt;
    SocketIoPacket p;
    p.type = Type(s[0].unicode() - u'0');
    qsizetype pos = 1;

    if (p.type == Type::BinaryEvent || p.type == Type::BinaryAck) {
        const auto n = readNumber(s, pos, std::numeric_limits<int>::max());
        if (!n || pos >= s.size() || s[pos] != u'-')
            return std::nullopt;
        p.attachments = int(*n);
        ++pos;
    }
    if (pos < s.size() && s[pos] == u'/') {
        // Without a comma the namespace runs to the end of the payload, so neither an ack id nor
        // data can follow: "0/a" is a complete CONNECT.
        const qsizetype comma = s.indexOf(u',', pos);
        const qsizetype end = comma < 0 ? s.size() : comma;
        p.nsp = s.mid(pos, end - pos).toString();
        pos = comma < 0 ? end : end + 1;
    }
    // A digit here is taken as an ack id, never as the start of the JSON. Since one is present,
    // nullopt can only mean too many digits, and the packet is refused.
    if (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
        p.ackId = readNumber(s, pos, std::numeric_limits<qint64>::max());
        if (!p.ackId)
            return std::nullopt;
    }
    if (pos < s.size()) {
        const auto value = parseJsonValue(s.mid(pos));
        if (!value)
            return std::nullopt;
        p.data = *value;
    }
    if (!dataFits(p.type, p.data))
        return std::nullopt;
    return p;
}

QString SocketIoPacket::encode() const {
    QString out = QString::number(int(type));
    if (type == Type::BinaryEvent || type == Type::BinaryAck)
        out += QString::number(attachments) + u'-';
    // The main namespace is left out, which makes its CONNECT just "0"; another one is written
    // with its comma even when nothing follows, as in "0/a,".
    if (nsp != QStringLiteral("/"))
        out += nsp + u',';
    if (ackId)
        out += QString::number(*ackId);
    if (!data.isUndefined())
        out += jsonText(data);
    return out;
}

QString SocketIoPacket::eventName() const {
    // Data that is not an array gives an empty name instead of failing.
    return data.toArray().at(0).toString();
}

QJsonArray SocketIoPacket::eventArgs() const {
    // Works on its own copy, so `data` still starts with the event name afterwards.
    QJsonArray args = data.toArray();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

QString SocketIoPacket::errorMessage() const {
    if (data.isString())
        return data.toString();
    // Empty when the object has no "message" or when that is not a string.
    return data.toObject().value(QLatin1String("message")).toString();
}

QString encodeEngineIoPong() {
    return EngineIoPacket{EngineIoPacket::Type::Pong, {}}.encode();
}

QString encodeSocketIoConnect(const QString& nsp, const QJsonObject& auth) {
    SocketIoPacket p;
    p.type = SocketIoPacket::Type::Connect;
    p.nsp = nsp;
    // An empty auth object leaves the data Undefined, so the frame is "40" and not "40{}".
    if (!auth.isEmpty())
        p.data = auth;
    return EngineIoPacket{EngineIoPacket::Type::Message, p.encode()}.encode();
}

QString encodeSocketIoDisconnect(const QString& nsp) {
    SocketIoPacket p;
    p.type = SocketIoPacket::Type::Disconnect;
    p.nsp = nsp;
    return EngineIoPacket{EngineIoPacket::Type::Message, p.encode()}.encode();
}

} // namespace vg
