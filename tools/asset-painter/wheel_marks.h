#pragma once

// The colour each wheel segment is filled with, by what it shows. The painter fills every
// segment with its result's colour in a band free of lettering, so a test can read which
// result sits under the pointer from one pixel. Shared by the painter and its tests.

#include "games/common/wheel_layouts.h"

#include <QColor>

namespace painter::marks {

// Radius share (of the wheel image's half side) at which a segment shows only its colour.
inline constexpr double cardWheelSample = 0.9;    // Lucky 12 and Lucky 16 rank and suit wheels
inline constexpr double digitWheelSample = 0.93;  // Triple Chance rings
inline constexpr double timerWheelSample = 0.68;  // Timer 36: the pocket ring the ball lands in
inline constexpr double spinWheelSample = 0.9;    // Spin to Win

inline QColor rankColour(vg::wheels::Rank rank)
{
    switch (rank) {
    case vg::wheels::Rank::Jack:
        return QColor(0x1f, 0x4f, 0xb8);
    case vg::wheels::Rank::Queen:
        return QColor(0xb8, 0x12, 0x1c);
    case vg::wheels::Rank::King:
        return QColor(0x12, 0x7a, 0x3a);
    case vg::wheels::Rank::Ace:
        return QColor(0x6a, 0x1f, 0xa0);
    }
    return Qt::gray;
}

inline QColor suitColour(vg::wheels::Suit suit)
{
    switch (suit) {
    case vg::wheels::Suit::Hearts:
        return QColor(0xc8, 0x16, 0x1e);
    case vg::wheels::Suit::Spades:
        return QColor(0x1c, 0x1c, 0x26);
    case vg::wheels::Suit::Diamonds:
        return QColor(0xe0, 0x6a, 0x10);
    case vg::wheels::Suit::Clubs:
        return QColor(0x15, 0x80, 0x3d);
    }
    return Qt::gray;
}

inline QColor digitColour(int digit)
{
    static const QColor colours[10] = {
        QColor(0xc8, 0x16, 0x1e), QColor(0xe0, 0x6a, 0x10), QColor(0xc9, 0xa2, 0x00), QColor(0x5e, 0xa0, 0x12),
        QColor(0x0e, 0x8a, 0x5a), QColor(0x0a, 0x86, 0xa8), QColor(0x1f, 0x4f, 0xb8), QColor(0x5a, 0x2a, 0xb0),
        QColor(0xa0, 0x1e, 0x9a), QColor(0x30, 0x24, 0x2a)};
    return digit >= 0 && digit < 10 ? colours[digit] : QColor(Qt::gray);
}

// The roulette colours: 0 green, then the red and black numbers.
inline QColor timerColour(int number)
{
    static const int reds[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    if (number == 0)
        return QColor(0x0e, 0x8a, 0x3c);
    for (int red : reds)
        if (red == number)
            return QColor(0xc8, 0x16, 0x1e);
    return QColor(0x16, 0x16, 0x1a);
}

// The game's own colour of each number (its result strip uses the same ones).
inline QColor spinColour(int number)
{
    static const QRgb colours[10] = {0xFF0467C2, 0xFFB4A104, 0xFF32B939, 0xFFEE0F6A, 0xFF6C4F9F,
                                     0xFFD80B06, 0xFFDB6B07, 0xFF098D9C, 0xFF300964, 0xFFD67004};
    return number >= 0 && number < 10 ? QColor::fromRgba(colours[number]) : QColor(Qt::gray);
}

} // namespace painter::marks
