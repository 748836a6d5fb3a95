#pragma once

// What every wheel image shows where, shared by the asset painter (which draws the segments
// from these tables), the games (which turn a server's stop index into what the operator sees)
// and the tests (which check the painted images against them). Plain constexpr data, no Qt.
//
// Convention (the same as vg::wheelRestAngleDegrees in wheel/wheel_state_machine.h):
// - the pointer stands at 12 o'clock over the wheel's centre;
// - a wheel resting at index i is its image turned clockwise by i / n of a full turn
//   (n = segment count), so index 0 is the image as painted;
// - hence the segment under the pointer at rest index i is the one painted centred
//   i × 360 / n degrees counter-clockwise from 12 o'clock, and `results[i]` is what that
//   segment shows. Read clockwise from the top, the painted image shows results[0],
//   results[n - 1], results[n - 2], …, results[1] (`paintedOrder()`).

#include <array>
#include <cstddef>
#include <string_view>

namespace vg::wheels {

enum class Rank { Jack, Queen, King, Ace };
enum class Suit { Hearts, Spades, Diamonds, Clubs };

template <typename Result, std::size_t N>
struct WheelLayout {
    std::string_view image; // asset path
    int stopCount;          // the server's stop indexes run from 0 to stopCount - 1
    std::array<Result, N> results;

    static constexpr int segmentCount = int(N);

    // What the segment under the pointer shows at rest index `restIndex` (taken modulo n).
    constexpr Result resultAt(int restIndex) const { return results[std::size_t(wrap(restIndex))]; }

    // Clockwise turn of the image at rest index `restIndex`, in degrees (0 ≤ angle < 360).
    static constexpr double restAngleDegrees(int restIndex) { return 360.0 * wrap(restIndex) / segmentCount; }

    // Where the painter centres segment `segment` (the one shown at rest index `segment`), as a
    // clockwise angle from 12 o'clock in the unturned image (0 ≤ angle < 360).
    static constexpr double paintedCentreDegrees(int segment)
    {
        return 360.0 * wrap(segmentCount - wrap(segment)) / segmentCount;
    }

    // The results as painted, clockwise from 12 o'clock.
    constexpr std::array<Result, N> paintedOrder() const
    {
        std::array<Result, N> order{};
        for (int k = 0; k < segmentCount; ++k)
            order[std::size_t(k)] = resultAt(-k);
        return order;
    }

    static constexpr int wrap(int index) { return ((index % segmentCount) + segmentCount) % segmentCount; }
};

namespace detail {

template <typename Result, std::size_t N, std::size_t P>
constexpr std::array<Result, N> repeating(const std::array<Result, P>& pattern)
{
    std::array<Result, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = pattern[i % P];
    return out;
}

template <std::size_t N>
constexpr std::array<int, N> counting()
{
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = int(i);
    return out;
}

} // namespace detail

// Lucky 12 and Lucky Card New (both draw these two images). The server's "card_index" 0, 1, 2
// are queen, king, jack and its "color_index" 0, 1, 2, 3 clubs, diamonds, spades, hearts (the
// order of the games' result pictures); the twelve segments repeat that pattern.
inline constexpr WheelLayout<Rank, 12> lucky12RankWheel{
    "assets/lucky_12/12_first_wheel.png", 3,
    detail::repeating<Rank, 12>(std::array{Rank::Queen, Rank::King, Rank::Jack})};
inline constexpr WheelLayout<Suit, 12> lucky12SuitWheel{
    "assets/lucky_12/second_wheel.png", 4,
    detail::repeating<Suit, 12>(std::array{Suit::Clubs, Suit::Diamonds, Suit::Spades, Suit::Hearts})};

// Lucky 16: "card_index" 0 to 3 are king, ace, jack, queen; "color_index" 0 to 3 hearts,
// clubs, diamonds, spades; sixteen segments, the pattern four times.
inline constexpr WheelLayout<Rank, 16> lucky16RankWheel{
    "assets/lucky_16/l_16_first_wheel.png", 4,
    detail::repeating<Rank, 16>(std::array{Rank::King, Rank::Ace, Rank::Jack, Rank::Queen})};
inline constexpr WheelLayout<Suit, 16> lucky16SuitWheel{
    "assets/lucky_16/l_16_second_wheel.png", 4,
    detail::repeating<Suit, 16>(std::array{Suit::Hearts, Suit::Clubs, Suit::Diamonds, Suit::Spades})};

// Triple Chance: each ring carries the ten digits, index i showing the digit i; the outer ring
// is the single digit, the middle and inner rings the further digits of the double and triple
// numbers.
inline constexpr WheelLayout<int, 10> tripleChanceFirstWheel{"assets/triple_chance/first_wheel.png", 10,
                                                             detail::counting<10>()};
inline constexpr WheelLayout<int, 10> tripleChanceSecondWheel{"assets/triple_chance/second_wheel.png", 10,
                                                              detail::counting<10>()};
inline constexpr WheelLayout<int, 10> tripleChanceThirdWheel{"assets/triple_chance/third_wheel.png", 10,
                                                             detail::counting<10>()};

// Timer 36: the single-zero wheel; index i is the number at i in the game's wheel order (the
// wheel read anticlockwise from 0), so the painted image reads clockwise 0, 32, 15, 19, …
inline constexpr WheelLayout<int, 37> timer36Wheel{
    "assets/timer_36/wheel.png", 37, {0,  26, 3,  35, 12, 28, 7, 29, 18, 22, 9,  31, 14, 20, 1, 33, 16, 24, 5,
                                      10, 23, 8,  30, 11, 36, 13, 27, 6, 34, 17, 25, 2,  21, 4, 19, 15, 32}};

// Spin to Win: the ten numbers placed out of order round the wheel; "win_index" i stands for
// the number results[i] (the server sends both and must keep them to this table).
inline constexpr WheelLayout<int, 10> spinToWinWheel{"assets/spin/s_second_wheel.png", 10,
                                                     {0, 8, 3, 6, 1, 9, 4, 7, 2, 5}};

} // namespace vg::wheels
