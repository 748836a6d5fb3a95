#pragma once

#include "framework/picture_store.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace vg {

class TripleChanceController;

namespace triple_chance {

// What one number cell shows.
struct CellLook {
    QString label;
    std::optional<QString> amount; // the stake on it, when it holds one
    bool wins = false;             // it is the last draw's number
    // "assets/triple_chance/win_img.png", "assets/triple_chance/bet_bg.png", or empty for the
    // plain colour.
    QString picture;
    QColor colour;
    bool operator==(const CellLook&) const = default;
};

// The three boards, each one widget painting all of its cells and buttons and turning taps
// into the controller's bet operations. They repaint only when a cell, a button mark or the
// block on show changes, not on every tick.
class BetGrid : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Single = 1, Double = 2, Triple = 3 };

    Kind kind() const { return m_kind; }
    int cellCount() const { return m_kind == Kind::Single ? 10 : 100; }
    CellLook cellLook(int k) const;
    QRectF cellRect(int k) const;
    // Row and column buttons and random buttons (none on the single board), block buttons
    // (the triple board).
    QRectF rowButtonRect(int row) const;
    QRectF columnButtonRect(int column) const;
    QRectF randomButtonRect(int index) const;
    QRectF blockButtonRect(int index) const;
    // Whether random button `index` carries the last pick's mark.
    bool randomMarked(int index) const;
    void relayout();
    // The pictures it paints, at its present layout: those of every look a cell may take.
    QList<PictureRequest> pictureRequests() const;

protected:
    BetGrid(Kind kind, TripleChanceController* controller, QWidget* parent);

    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    struct Shown;
    Shown shown() const;
    // What shown() is made of, cheap to compare.
    struct Inputs;
    Inputs inputs() const;
    QString labelOf(int k) const;
    // The stake on each number held, by its form in the book.
    QHash<QString, QString> bookAmounts() const;
    CellLook lookOf(int k, const QHash<QString, QString>& amounts) const;
    QRectF gridRect() const;
    double rowHeight() const;
    QRectF randomRowRect() const;
    QRectF randomLabelRect() const;
    QRectF randomPlateRect() const;
    void paintCell(QPainter& p, int k, const QHash<QString, QString>& amounts) const;
    void paintRandomRow(QPainter& p) const;
    void followWinningBlock();

    Kind m_kind;
    QPointer<TripleChanceController> m_controller;
};

} // namespace triple_chance

// The one-digit board (wheel 1): ten cells in a row.
class SingleBetGrid : public triple_chance::BetGrid {
    Q_OBJECT
public:
    explicit SingleBetGrid(TripleChanceController* controller, QWidget* parent = nullptr)
        : BetGrid(Kind::Single, controller, parent) {}
};

// The two-digit board (wheel 2): 00 to 99 with row, column and random buttons.
class DoubleBetGrid : public triple_chance::BetGrid {
    Q_OBJECT
public:
    explicit DoubleBetGrid(TripleChanceController* controller, QWidget* parent = nullptr)
        : BetGrid(Kind::Double, controller, parent) {}
};

// The three-digit board (wheel 3): one block of a hundred at a time, its selector, row, column
// and random buttons; after a draw it follows the block of the winning number.
class TripleBetGrid : public triple_chance::BetGrid {
    Q_OBJECT
public:
    explicit TripleBetGrid(TripleChanceController* controller, QWidget* parent = nullptr)
        : BetGrid(Kind::Triple, controller, parent) {}
};

} // namespace vg
