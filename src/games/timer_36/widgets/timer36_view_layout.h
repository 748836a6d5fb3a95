#pragma once

#include <QColor>
#include <QMatrix4x4>
#include <QRectF>

#include <array>

namespace vg::timer36 {

// Where the Timer 36 page puts its result panel and its bottom bar, in page coordinates, for
// one set of screen metrics: every size a fraction of the screen width w or height h. The board
// has its own layout (Timer36BoardLayout).
struct Timer36ViewLayout {
    Timer36ViewLayout(double screenWidth, double screenHeight);

    double w, h;

    // The result panel, one row along the top edge, left to right.
    QRectF lastResults;  // the column of last results
    QRectF middle;       // small wheel, total and win line, bottom-aligned
    QRectF wheelBox;     // the small wheel's window: the free height above the two lines
    QRectF smallWheel;   // the small wheel's square: top on the window's top, right edge .16w beyond it
    QRectF total;        // the round's total: right-aligned, .01w in from the right
    QRectF winLine;      // "You Won ": left-aligned, .01w in
    QRectF rulesButton;  // under an empty box .1h high, centred in its .16w column
    QRectF resultNumber; // the number at the result index
    QRectF bigWheelBox;  // the big wheel's box before its tilt: the red disc's box
    QRectF disc;         // the red disc, a circle centred in its box
    QRectF ballWheel;    // the ball wheel's square, centred in the disc's box
    QRectF pointer;      // the pointer picture, .065w high, .035w above the box's foot

    // The big wheel's tilt about its box's top-left corner, in page coordinates: P' x Rx(-1.15) x
    // Ry(0.015), P' with .0005 in row 3, column 2.
    QMatrix4x4 bigWheelTilt() const;
    // The big wheel's disc turned by `radians` clockwise about its centre.
    QMatrix4x4 discTurn(double radians) const;

    // The bottom bar: seven items spaced evenly around, standing on the bottom edge.
    enum Item { Neighbour, Balance, Name, Remove, Double, Clear, History, TimeLeft, Ring, Leave };
    std::array<QRectF, 10> bar;
    // Where the three hidden buttons keep the row's shape (empty boxes .05w high).
    std::array<QRectF, 3> barSpacers;

    // A size given for a picture of `natural` size at image scale `scale` (shown at 1/scale).
    static QSizeF atImageScale(QSizeF natural, double scale) { return natural / scale; }
};

// The countdown ring's colour for a countdown of `seconds`: green above 30, yellow above 10,
// red for 10 and less, each at 80 % opacity.
QColor ringColour(int seconds);
// Its share of a turn: seconds / 60, kept within 0 and 1.
double ringPercent(int seconds);

// The idle turn of the big wheel: 85 turns in 1500 s, repeated; `elapsedMs` since the panel
// started. Radians, clockwise, in [0, 2π).
double idleTurn(qint64 elapsedMs);

} // namespace vg::timer36
