#pragma once

#include <QJsonValue>

#include <optional>

namespace vg {

// The countdown every game server streams: seconds left in the phase and the phase
// (1 betting, 2 draw). Other keys of the payload are ignored.
struct GameTick {
    int timerBetTime = 0;
    int timerStatus = 0;

    // Takes the event's argument: the JSON text of an object (what the servers send) or the
    // object itself. Both "timerBetTime" and "timerStatus" must be integers; a number written
    // as text, a fraction, a value out of range or a missing key rejects the tick.
    static std::optional<GameTick> parse(const QJsonValue& arg);

    friend bool operator==(const GameTick&, const GameTick&) = default;
};

} // namespace vg
