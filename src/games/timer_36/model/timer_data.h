#pragma once

#include <QString>

#include <optional>

namespace vg::timer36 {

// One result of the last-result answer.
struct TimerData {
    std::optional<int> id;
    std::optional<int> gameId;
    std::optional<int> gamesNo; // the next bets go out with this plus 1
    std::optional<int> number;  // the winning number
    std::optional<int> index;   // the winning wheel index 0..36
    std::optional<int> status;
    std::optional<QString> time;
};

} // namespace vg::timer36
