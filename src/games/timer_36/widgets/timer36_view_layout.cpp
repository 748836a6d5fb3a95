/*
 * Turns a screen width and height into the rectangles of the result panel and the bottom bar, and
 * supplies the big wheel's matrices, the ring's colour and share, and the idle angle. The
 * constructor derives later rectangles from earlier ones, so the order of its assignments matters.
 * No widget is touched: callers read the fields and place their parts themselves.
 */
#include "games/timer_36/widgets/timer36_view_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vg::timer36 {

namespace {

constexpr double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

} // namespace

Timer36ViewLayout::Timer36ViewLayout(double sw, double sh) : w(sw), h(sh) {
    // The result panel's row: .08w of last results, the .2w middle box, the .16w column of the
    // rules button, the .1w result number, then the big wheel inset .043w and .04h.
    lastResults = QRectF(0, 0, .08 * w, .36 * h);
    middle = QRectF(.08 * w, 0, .2 * w, .29 * h);
    winLine = QRectF(middle.left() + .01 * w, middle.bottom() - .026 * w, middle.width() - .01 * w, .026 * w);
    // The two lines stack up from the box's foot and the wheel's window gets the rest. At w = 1000
    // and h = 500 the box is 145 high, the win line starts at 119 and the total at 96, so the
    // window is 96 high.
    const double totalTop = winLine.top() - .023 * w;
    total = QRectF(middle.right() - .01 * w - .07 * w, totalTop, .07 * w, .023 * w);
    // On a very wide screen the two lines, .049w together, can exceed the box's .29h; the window
    // then gets height 0, not a negative one.
    wheelBox = QRectF(middle.left(), 0, middle.width(), std::max(0.0, totalTop));
    smallWheel = QRectF(wheelBox.right() + .16 * w - .51 * w, wheelBox.top(), .51 * w, .51 * w);
    rulesButton = QRectF(.28 * w + (.16 * w - .12 * w) / 2, .1 * h, .12 * w, .02 * w);
    resultNumber = QRectF(.44 * w, 0, .1 * w, .09 * h);

    bigWheelBox = QRectF(.54 * w + .043 * w, .04 * h, .29 * w, .55 * h);
    const double d = std::min(bigWheelBox.width(), bigWheelBox.height());
    disc = QRectF(0, 0, d, d);
    disc.moveCenter(bigWheelBox.center());
    ballWheel = QRectF(0, 0, .29 * w, .29 * w);
    ballWheel.moveCenter(bigWheelBox.center());
    // Its width follows the picture's proportions; the caller sets it.
    pointer = QRectF(bigWheelBox.center().x(), bigWheelBox.bottom() - .035 * w - .065 * w, 0, .065 * w);

    // The bar: items .15w, .15w, three of .11w, .11w and .12w wide, the rest of the width shared
    // out round them (half a share at either end).
    const double widths[7] = {.15 * w, .15 * w, .11 * w, .11 * w, .11 * w, .11 * w, .12 * w};
    double used = 0;
    for (double width : widths)
        used += width;
    // The widths add up to .86w, so at w = 1000 each share is 20: the first item starts at 10, the
    // second at 180, and the last runs from 870 to 990.
    const double share = std::max(0.0, w - used) / 7;
    double left[7];
    double x = share / 2;
    for (int i = 0; i < 7; ++i) {
        left[i] = x;
        x += widths[i] + share;
    }
    const double labelH = .095 * h, buttonH = .08 * h;
    bar[Balance] = QRectF(left[0], h - labelH, .15 * w, labelH);
    bar[Neighbour] = QRectF(left[0] + (.15 * w - .1 * w) / 2, h - labelH - buttonH, .1 * w, buttonH);
    bar[Name] = QRectF(left[1], h - labelH, .15 * w, labelH);
    // Counts on Remove, Double and Clear being consecutive in Item, in column order.
    for (int i = 0; i < 3; ++i) {
        bar[Remove + i] = QRectF(left[2 + i], h - buttonH, .11 * w, buttonH);
        barSpacers[size_t(i)] = QRectF(left[2 + i], h - .05 * w, .11 * w, .05 * w);
    }
    bar[History] = QRectF(left[5], h - buttonH, .11 * w, buttonH);
    // This column is built upwards: Ring reads Leave's top, and TimeLeft reads Ring's.
    bar[Leave] = QRectF(left[6], h - .024 * w, .12 * w, .024 * w);
    bar[Ring] = QRectF(left[6], bar[Leave].top() - .01 * w - .1 * w, .12 * w, .1 * w);
    bar[TimeLeft] = QRectF(left[6], bar[Ring].top() - .022 * w, .12 * w, .022 * w);
}

QMatrix4x4 Timer36ViewLayout::bigWheelTilt() const {
    // Each call multiplies on the right, so a point meets the last one first: the box's corner
    // goes to the origin, the tilt applies, the corner goes back.
    QMatrix4x4 m;
    m.translate(float(bigWheelBox.left()), float(bigWheelBox.top()));
    QMatrix4x4 tilt;
    tilt(3, 2) = 0.0005f;
    tilt.rotate(float(degrees(-1.15)), 1, 0, 0);
    tilt.rotate(float(degrees(0.015)), 0, 1, 0);
    m *= tilt;
    m.translate(float(-bigWheelBox.left()), float(-bigWheelBox.top()));
    return m;
}

QMatrix4x4 Timer36ViewLayout::discTurn(double radians) const {
    QMatrix4x4 m;
    const QPointF c = bigWheelBox.center();
    m.translate(float(c.x()), float(c.y()));
    m.rotate(float(degrees(radians)), 0, 0, 1);
    m.translate(float(-c.x()), float(-c.y()));
    return m;
}

QColor ringColour(int seconds) {
    QColor c = seconds > 30 ? QColor(Qt::green) : seconds > 10 ? QColor(Qt::yellow) : QColor(Qt::red);
    c.setAlphaF(0.8f);
    return c;
}

double ringPercent(int seconds) {
    return std::clamp(seconds / 60.0, 0.0, 1.0);
}

double idleTurn(qint64 elapsedMs) {
    constexpr qint64 period = 1500 * 1000;
    constexpr double turns = 85;
    // Adding the period brings a negative time into range: -1 becomes 1499999. At 750000 ms v is
    // .5, which makes 42.5 turns and an angle of π. As 85 is whole, the wheel does not jump when
    // the period restarts.
    const qint64 within = ((elapsedMs % period) + period) % period;
    const double v = double(within) / double(period);
    const double fraction = v * turns - std::floor(v * turns);
    return fraction * 2 * std::numbers::pi;
}

} // namespace vg::timer36
