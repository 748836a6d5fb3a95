#pragma once

#include "fault_matrix.h"
#include "platform/realtime/socket_io_client.h"

// What the fault tables of the two games on the spin and timer server share: the round on
// real-time server C, bets sent by the game itself, wins credited at the draw (no claim), nothing
// printed, and a bet request that only "success" is read of.
namespace vg::test {

template <class P, class Self> struct SpinServerFaults : RoundPageFaults<P> {
    using Page = P;
    static constexpr const char* realtime = "spin";
    static constexpr const char* apiServer = "spin";
    static constexpr const char* claimPath = nullptr;
    static constexpr const char* queue = nullptr;
    static constexpr int tile = -1;

    static bool loading(Page* p) { return !p->controller() || !p->board(); }
    static bool connected(Page* p) {
        auto* socket = p->controller() ? qobject_cast<SocketIoClient*>(p->controller()->socket()) : nullptr;
        return socket && socket->connected();
    }
    // Its request is the network service's only; nothing of it waits elsewhere.
    static bool betInFlight(Page*) { return false; }
    // An error answer reads as no answer.
    static QStringList refusal() { return Self::lost(); }
    static QString mistypedAnswer() { return R"({"success":"true"})"; }

    static void prepare(Environment& e, StandInServer& server) {
        e.spinApiUrl = server.spinUrl();
        e.realtimeSpinUrl = server.realtimeSpinUrl();
    }
};

} // namespace vg::test
