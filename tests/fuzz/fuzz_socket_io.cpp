// The Socket.IO packet codec: one WebSocket text frame as the client reads it (Engine.IO packet,
// handshake, Socket.IO packet, event arguments, the ticks inside them).
//
// Input: the frame's text in UTF-8.

#include "fuzz_target.h"

#include "platform/realtime/game_tick.h"
#include "platform/realtime/socket_io_packet.h"

using namespace vg;

namespace {

// What the codec reads, it writes back in a form that reads as the same packet.
void socketIoPacket(const QString& payload) {
    const std::optional<SocketIoPacket> p = SocketIoPacket::parse(payload);
    if (!p)
        return;
    const QString encoded = p->encode();
    const std::optional<SocketIoPacket> again = SocketIoPacket::parse(encoded);
    if (!again)
        std::fprintf(stderr, "re-encoded packet does not parse: %s\n", qPrintable(encoded));
    VG_FUZZ_CHECK(again.has_value());
    VG_FUZZ_CHECK(again->type == p->type);
    VG_FUZZ_CHECK(again->nsp == p->nsp);
    VG_FUZZ_CHECK(again->attachments == p->attachments);
    VG_FUZZ_CHECK(again->ackId == p->ackId);
    VG_FUZZ_CHECK(again->data == p->data);
    VG_FUZZ_CHECK(again->encode() == encoded);
    VG_FUZZ_CHECK(p->attachments >= 0);

    p->errorMessage();
    if (p->type == SocketIoPacket::Type::Event) {
        VG_FUZZ_CHECK(p->data.isArray());
        p->eventName();
        for (const QJsonValue& arg : p->eventArgs())
            GameTick::parse(arg);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString frame = QString::fromUtf8(fuzz::bytes(data, size));
    if (const auto packet = EngineIoPacket::parse(frame)) {
        VG_FUZZ_CHECK(packet->encode() == frame);
        if (packet->type == EngineIoPacket::Type::Open) {
            if (const auto h = EngineIoHandshake::parse(packet->data))
                VG_FUZZ_CHECK(!h->sid.isEmpty() && h->pingInterval > 0 && h->pingTimeout > 0);
        }
        if (packet->type == EngineIoPacket::Type::Message)
            socketIoPacket(packet->data);
    }
    // The Socket.IO layer on its own, so that mutations of the first character are not lost.
    socketIoPacket(frame);
    return 0;
}
