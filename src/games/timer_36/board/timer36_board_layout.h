#pragma once

#include <QList>
#include <QMatrix4x4>
#include <QPainterPath>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>

#include <optional>

namespace vg::timer36 {

// Widths of a target's white lines, in logical pixels.
struct Lines {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// One place on the board that takes a tap. Rectangles are in the board's own coordinates
// (logical pixels from the top-left corner of its box), worked out from the screen metrics.
struct BoardTarget {
    enum class Kind { Number, Column, Dozen, EvenMoney, Colour, Spot, Chip };
    Kind kind = Kind::Number;
    // The bet id; for a chip of the chip row, its index in the chip list.
    int id = 0;
    // The box the target is laid out in and draws its lines and face in.
    QRectF frame;
    // Where a tap lands on it (a dozen's inner box, a colour bet's diamond, a spot's tap box).
    QRectF tap;
    QString label;
    Lines lines;
    // The cell picture of a number.
    QString image;
    // Side of the chip stack shown while the target has a bet.
    double chipSide = 0;
    // Chip spots only: the four-number spots carry a dot.
    bool corner = false;
};

// What a tap hits.
struct BoardHit {
    BoardTarget::Kind kind;
    int id;
    bool operator==(const BoardHit&) const = default;
};

// The Timer 36 betting board laid out for one set of screen metrics: every target's box, the
// chip spots over the grid, the chip row, and the chain of transforms that tilts the board
// into its perspective on the page. Every size is a fraction of the screen width w or height
// h, never of the board's box.
class Timer36BoardLayout {
public:
    Timer36BoardLayout(double screenWidth, double screenHeight, int chipCount = 8);

    double w() const { return m_w; }
    double h() const { return m_h; }
    int chipCount() const { return m_chipCount; }

    // The box the board is given: wide enough for the 0 cell's outline, high enough for the
    // chip row.
    static QSizeF boxSize(double screenWidth, double screenHeight);
    QSizeF boxSize() const { return boxSize(m_w, m_h); }

    // Every target in the order it is drawn: the grid block (columns, numbers, the 0 cell,
    // dozens, even-money and colour bets), the chip row, then the 105 chip spots by id. What
    // comes later lies on top.
    const QList<BoardTarget>& targets() const { return m_targets; }
    // The target with that bet id (not the chip row's chips); null when there is none.
    const BoardTarget* target(int id) const;
    const BoardTarget* chip(int index) const;

    // The 0 cell's outline.
    QRectF zeroOutline() const { return m_zeroOutline; }
    // The chip row's strip.
    QRectF chipStrip() const { return m_chipStrip; }

    // Where a spot's tap box and chip lie: the spot takes the larger of its tap box and its
    // chip, from its own top-left corner, and centres both in that area.
    QRectF spotArea(const BoardTarget& spot, bool chipShown) const;
    QRectF tapRect(const BoardTarget& target, bool chipShown) const;
    // The square of the chip stack shown on a target with a bet.
    QRectF chipRect(const BoardTarget& target) const;
    // Everything a target may paint (its frame, its chip in either state, its marker).
    QRectF paintBounds(const BoardTarget& target) const;
    // The winning marker of a number cell, before its own transform, for a picture of `natural` size.
    QRectF markerRect(const BoardTarget& cell, QSizeF natural) const;

    // The uppermost target under `point` (board coordinates); `withChips` holds the ids that
    // show a chip, which moves a spot's tap box.
    std::optional<BoardHit> hitAt(QPointF point, const QSet<int>& withChips = {}) const;
    // The same for a point of the screen, mapped back through the board's transforms.
    std::optional<BoardHit> hitAtScreen(QPointF point, const QSet<int>& withChips = {}) const;

    // Board coordinates to screen coordinates: the box at the left middle of the screen with
    // an inset of .019w, lifted by .02h, turned a half turn, tilted in perspective, turned by
    // -1.47 rad about its centre and turned a half turn again.
    const QMatrix4x4& chain() const { return m_chain; }
    const QTransform& toScreen() const { return m_toScreen; }
    QPointF mapToScreen(QPointF boardPoint) const { return toScreen().map(boardPoint); }
    std::optional<QPointF> mapFromScreen(QPointF screenPoint) const;

    // The tilt of a chip, about its top-left corner `at`.
    static QMatrix4x4 chipTransform(QPointF at);
    // The tilt of the winning marker, about its bottom centre `at`.
    static QMatrix4x4 markerTransform(QPointF at);

    // The diamond of the colour bets and the 0 cell's outline, in a box of `size`.
    static QPainterPath diamondPath(QSizeF size);
    static QPainterPath templePath(QSizeF size);

    // Whether a number's cell is red (the 0 cell is green, the other numbers black).
    static bool isRed(int number);
    static QString cellImage(int number);

private:
    static QMatrix4x4 makeChain(double screenWidth, double screenHeight);
    void addSpot(int id, QRectF tap, bool corner);

    double m_w, m_h;
    int m_chipCount;
    QList<BoardTarget> m_targets;
    QRectF m_zeroOutline;
    QRectF m_chipStrip;
    QMatrix4x4 m_chain;
    QTransform m_toScreen;
};

// The face of the chip stack for a stake: a picture by the amount, none for no stake.
QString coinDecorationImage(std::optional<qint64> amount);
// The size of the stake written on a chip: by its number of digits, the last one for three
// digits and more.
double stakeTextSize(qint64 amount, double screenWidth, double moreDigits);

} // namespace vg::timer36
