#include "games/timer_36/board/timer36_board_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vg::timer36 {

namespace {

constexpr double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// The tops of the three number rows and their height, as fractions of the screen height.
constexpr double rowTops[3] = {.03, .195, .36};
constexpr double rowHeight = .165;

QPainterPath closedPath(std::initializer_list<QPointF> points) {
    QPainterPath path(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
    path.closeSubpath();
    return path;
}

// Turns `m` by half a turn about the centre of a box of `size`.
void halfTurn(QMatrix4x4& m, QSizeF size) {
    m.translate(float(size.width() / 2), float(size.height() / 2));
    m.rotate(180.f, 0, 0, 1);
    m.translate(float(-size.width() / 2), float(-size.height() / 2));
}

} // namespace

QSizeF Timer36BoardLayout::boxSize(double w, double h) {
    // From the left edge to the far side of the 0 cell's outline (.70w + .055w), and from the
    // top to the foot of the chip row (.865h, a gap of .005w and the row's .055w).
    return {.755 * w, .865 * h + .06 * w};
}

Timer36BoardLayout::Timer36BoardLayout(double w, double h, int chipCount)
    : m_w(w), m_h(h), m_chipCount(std::max(0, chipCount)), m_chain(makeChain(w, h)),
      m_toScreen(m_chain.toTransform()) {
    using Kind = BoardTarget::Kind;
    const double cellChip = .03 * w, outsideChip = .035 * w;

    // "2 to 1" beside each row.
    const Lines columnLines[3] = {{4, 4, 3, 1}, {4, 1, 3, 1}, {4, 1, 3, 4}};
    for (int r = 0; r < 3; ++r) {
        const QRectF box(.04 * w, rowTops[r] * h, .06 * w, rowHeight * h);
        m_targets.append(
            {Kind::Column, 37 + r, box, box, QStringLiteral("2 to 1"), columnLines[r], {}, cellChip});
    }
    // The numbers: column k holds 34 - 3k, 35 - 3k and 36 - 3k from the top.
    const Lines cellLines[3] = {{1, 3, 1, 2}, {1, 0, 1, 0}, {1, 2, 1, 3}};
    for (int k = 0; k < 12; ++k)
        for (int r = 0; r < 3; ++r) {
            const int number = 34 - 3 * k + r;
            const QRectF box((.10 + .05 * k) * w, rowTops[r] * h, .05 * w, rowHeight * h);
            m_targets.append({Kind::Number, number, box, box, QString::number(number), cellLines[r],
                              cellImage(number), cellChip});
        }
    // The 0 cell, centred in its outline at the end of the rows.
    m_zeroOutline = QRectF(.70 * w, .0325 * h, .055 * w, .49 * h);
    QRectF zero(0, 0, .05 * w, rowHeight * h);
    zero.moveCenter(m_zeroOutline.center());
    m_targets.append({Kind::Number, 0, zero, zero, QStringLiteral("0"), {}, cellImage(0), cellChip});

    // The dozens under their numbers, after a spacer the width of the "2 to 1" column. The
    // label's inner box, 4 in from the frame, takes the taps.
    const struct {
        int id;
        const char* label;
        Lines lines;
    } dozens[3] = {{42, "3rd 12", {3, 0, 1, 0}}, {41, "2nd 12", {1, 0, 1, 0}}, {40, "1st 12", {1, 0, 3, 0}}};
    for (int i = 0; i < 3; ++i) {
        const QRectF box((.10 + .2 * i) * w, .525 * h, .2 * w, .17 * h);
        m_targets.append({Kind::Dozen,
                          dozens[i].id,
                          box,
                          box.adjusted(4, 4, -4, -4),
                          QString::fromLatin1(dozens[i].label),
                          dozens[i].lines,
                          {},
                          outsideChip});
    }
    // The even-money and colour bets; a colour bet takes taps on its diamond's box.
    const struct {
        int id;
        const char* label;
        Lines lines;
    } evens[6] = {{43, "19 to 36", {3, 2, 1, 3}}, {44, "ODD", {1, 2, 1, 3}},  {45, "", {1, 2, 1, 3}},
                  {46, "", {1, 2, 1, 3}},         {47, "EVEN", {1, 2, 1, 3}}, {48, "1 to 18", {1, 2, 3, 3}}};
    for (int i = 0; i < 6; ++i) {
        const QRectF box((.10 + .1 * i) * w, .695 * h, .1 * w, .17 * h);
        const bool colour = evens[i].id == 45 || evens[i].id == 46;
        QRectF tap = box;
        if (colour) {
            tap.setSize({.08 * w, .06 * w});
            tap.moveCenter(box.center());
        }
        m_targets.append({colour ? Kind::Colour : Kind::EvenMoney,
                          evens[i].id,
                          box,
                          tap,
                          QString::fromLatin1(evens[i].label),
                          evens[i].lines,
                          {},
                          outsideChip});
    }

    // The chip row: .04w squares 10 apart, in a strip with lines of 3.5 on three sides, centred
    // between .04w from the left and .23w short of the right edge.
    const double line = 3.5, square = .04 * w, gap = 10;
    const double chipsWidth = m_chipCount > 0 ? m_chipCount * square + (m_chipCount - 1) * gap : 0;
    const double stripWidth = chipsWidth + 2 * line;
    const double from = .04 * w, to = boxSize().width() - .23 * w;
    m_chipStrip = QRectF(from + (to - from - stripWidth) / 2, .865 * h + .005 * w, stripWidth, .055 * w);
    const double chipTop = m_chipStrip.top() + line + (m_chipStrip.height() - line - square) / 2;
    for (int i = 0; i < m_chipCount; ++i) {
        const QRectF box(m_chipStrip.left() + line + i * (square + gap), chipTop, square, square);
        m_targets.append({Kind::Chip, i, box, box, {}, {}, {}, .035 * w});
    }

    // The chip spots, 101 to 205, in the order of their ids. Splits inside a row sit on the
    // line at the right of column k; the spots on the row lines and the outer edge step by half
    // a column, an odd step lying on the line between two columns (a corner or a six-line).
    const double splitTops[3] = {.04 * w, .11 * w, .19 * w};
    const int splitIds[3] = {101, 136, 171};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 12; ++k)
            addSpot(splitIds[r] + k, QRectF((.14 + .05 * k) * w, splitTops[r], .02 * w, .04 * w), false);
    const struct {
        int firstId;
        double top;       // fraction of h
        double firstLeft; // fraction of w, for the first step only
        bool corners;
    } lineRows[3] = {{113, .165, .111, true}, {148, .335, .112, true}, {183, .49, .114, false}};
    for (const auto& row : lineRows)
        for (int j = 0; j <= 22; ++j) {
            const double left = j == 0 ? row.firstLeft : .115 + .025 * j;
            addSpot(row.firstId + j, QRectF(left * w, row.top * h, .02 * w, .025 * w),
                    row.corners && j % 2 == 1);
        }
    const auto firstSpot = std::find_if(m_targets.begin(), m_targets.end(),
                                        [](const BoardTarget& t) { return t.kind == Kind::Spot; });
    std::stable_sort(firstSpot, m_targets.end(),
                     [](const BoardTarget& a, const BoardTarget& b) { return a.id < b.id; });
}

void Timer36BoardLayout::addSpot(int id, QRectF tap, bool corner) {
    BoardTarget spot{BoardTarget::Kind::Spot, id, tap, tap, {}, {}, {}, .025 * m_w};
    spot.corner = corner;
    m_targets.append(spot);
}

const BoardTarget* Timer36BoardLayout::target(int id) const {
    for (const BoardTarget& t : m_targets)
        if (t.id == id && t.kind != BoardTarget::Kind::Chip)
            return &t;
    return nullptr;
}

const BoardTarget* Timer36BoardLayout::chip(int index) const {
    for (const BoardTarget& t : m_targets)
        if (t.id == index && t.kind == BoardTarget::Kind::Chip)
            return &t;
    return nullptr;
}

QRectF Timer36BoardLayout::spotArea(const BoardTarget& spot, bool chipShown) const {
    if (!chipShown)
        return spot.frame;
    return QRectF(spot.frame.topLeft(), QSizeF(std::max(spot.frame.width(), spot.chipSide),
                                               std::max(spot.frame.height(), spot.chipSide)));
}

QRectF Timer36BoardLayout::tapRect(const BoardTarget& target, bool chipShown) const {
    if (target.kind != BoardTarget::Kind::Spot || !chipShown)
        return target.tap;
    QRectF tap = target.tap;
    tap.moveCenter(spotArea(target, true).center());
    return tap;
}

QRectF Timer36BoardLayout::chipRect(const BoardTarget& target) const {
    QRectF chip(0, 0, target.chipSide, target.chipSide);
    chip.moveCenter(target.kind == BoardTarget::Kind::Spot ? spotArea(target, true).center()
                                                           : target.tap.center());
    return chip;
}

QRectF Timer36BoardLayout::paintBounds(const BoardTarget& target) const {
    const QRectF chip = chipRect(target);
    const QRectF tilted = chipTransform(chip.topLeft()).toTransform().mapRect(chip);
    QRectF bounds = target.frame.united(spotArea(target, true)).united(chip).united(tilted);
    if (target.kind == BoardTarget::Kind::Number && target.id == 0)
        bounds = bounds.united(m_zeroOutline.adjusted(-2, -2, 2, 2));
    return bounds;
}

QRectF Timer36BoardLayout::markerRect(const BoardTarget& cell, QSizeF natural) const {
    return QRectF(QPointF(cell.frame.left(), cell.frame.top() + .015 * m_w), natural / 4);
}

std::optional<BoardHit> Timer36BoardLayout::hitAt(QPointF point, const QSet<int>& withChips) const {
    for (auto t = m_targets.crbegin(); t != m_targets.crend(); ++t) {
        const bool chipShown = t->kind != BoardTarget::Kind::Chip && withChips.contains(t->id);
        if (tapRect(*t, chipShown).contains(point))
            return BoardHit{t->kind, t->id};
    }
    return std::nullopt;
}

std::optional<BoardHit> Timer36BoardLayout::hitAtScreen(QPointF point, const QSet<int>& withChips) const {
    const auto boardPoint = mapFromScreen(point);
    if (!boardPoint)
        return std::nullopt;
    return hitAt(*boardPoint, withChips);
}

QMatrix4x4 Timer36BoardLayout::makeChain(double w, double h) {
    const QSizeF box = boxSize(w, h);
    QMatrix4x4 m;
    // At the left middle of the screen, .019w in, lifted by .02h.
    m.translate(float(.019 * w), float((h - box.height()) / 2 - .02 * h));
    halfTurn(m, box);
    // The perspective, about the top-left corner.
    QMatrix4x4 tilt;
    tilt(3, 2) = 0.00034f;
    tilt.rotate(float(degrees(1.11)), 1, 0, 0);
    tilt.rotate(float(degrees(-0.04)), 0, 1, 0);
    tilt.rotate(float(degrees(0.74)), 0, 0, 1);
    m *= tilt;
    m.translate(float(box.width() / 2), float(box.height() / 2));
    m.rotate(float(degrees(-1.47)), 0, 0, 1);
    m.translate(float(-box.width() / 2), float(-box.height() / 2));
    halfTurn(m, box);
    return m;
}

std::optional<QPointF> Timer36BoardLayout::mapFromScreen(QPointF screenPoint) const {
    bool invertible = false;
    const QTransform back = toScreen().inverted(&invertible);
    if (!invertible)
        return std::nullopt;
    // A point beyond the horizon of the perspective has no place on the board.
    const double wq = back.m13() * screenPoint.x() + back.m23() * screenPoint.y() + back.m33();
    if (std::abs(wq) < 1e-12)
        return std::nullopt;
    return back.map(screenPoint);
}

QMatrix4x4 Timer36BoardLayout::chipTransform(QPointF at) {
    QMatrix4x4 m;
    m.translate(float(at.x()), float(at.y()));
    QMatrix4x4 tilt;
    tilt(3, 2) = 0.001f;
    tilt.rotate(float(degrees(1.4027)), 1, 0, 0);
    tilt.rotate(float(degrees(1.00186)), 0, 1, 0);
    m *= tilt;
    m.translate(float(-at.x()), float(-at.y()));
    return m;
}

QMatrix4x4 Timer36BoardLayout::markerTransform(QPointF at) {
    QMatrix4x4 m;
    m.translate(float(at.x()), float(at.y()));
    m.rotate(float(degrees(1.5)), 1, 0, 0);
    m.rotate(float(degrees(1.00186)), 0, 1, 0);
    m.translate(float(-at.x()), float(-at.y()));
    return m;
}

QPainterPath Timer36BoardLayout::diamondPath(QSizeF s) {
    return closedPath(
        {{s.width() / 2, 0}, {s.width(), s.height() / 2}, {s.width() / 2, s.height()}, {0, s.height() / 2}});
}

QPainterPath Timer36BoardLayout::templePath(QSizeF s) {
    // A rectangle along the numbers on the left, a point on the right.
    return closedPath({{s.width() / 2, 0},
                       {s.width(), s.height() / 2},
                       {s.width() / 2, s.height()},
                       {0, s.height()},
                       {0, s.height() / 300}});
}

bool Timer36BoardLayout::isRed(int number) {
    static const QSet<int> red{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    return red.contains(number);
}

QString Timer36BoardLayout::cellImage(int number) {
    if (number == 0)
        return QStringLiteral("assets/timer_36/green.png");
    return isRed(number) ? QStringLiteral("assets/timer_36/red.png")
                         : QStringLiteral("assets/timer_36/black.png");
}

QString coinDecorationImage(std::optional<qint64> amount) {
    if (!amount)
        return {};
    const qint64 a = *amount;
    // Stakes of 10 to 49 show the smallest face again: there is no face of its own for 10.
    if (a < 5 || (a >= 10 && a < 50))
        return QStringLiteral("assets/timer_36/2.png");
    if (a < 10)
        return QStringLiteral("assets/timer_36/5.png");
    if (a < 100)
        return QStringLiteral("assets/timer_36/50.png");
    if (a < 500)
        return QStringLiteral("assets/timer_36/100.png");
    if (a < 1000)
        return QStringLiteral("assets/timer_36/500.png");
    if (a < 3000)
        return QStringLiteral("assets/timer_36/1000.png");
    return QStringLiteral("assets/timer_36/3000.png");
}

double stakeTextSize(qint64 amount, double w, double moreDigits) {
    const qsizetype digits = QString::number(amount).size();
    return (digits <= 1 ? .02 : digits == 2 ? .015 : moreDigits) * w;
}

} // namespace vg::timer36
