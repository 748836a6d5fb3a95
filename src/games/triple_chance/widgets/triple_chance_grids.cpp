/*
 * Paints the three number boards and turns clicks on them into controller calls, with one class
 * serving the single, double and triple kinds. The stakes, winning numbers and chosen block stay
 * in the controller: a click changes nothing here directly, and the board repaints when a
 * controller notification alters what it shows. The rectangle methods derive from screenWidth and
 * are shared by painting, hit testing and picture requests, so a change of layout in one of them
 * reaches all three uses. The triple board alone also has block buttons, and it returns to the
 * winning number's block while a result is showing.
 */
#include "games/triple_chance/widgets/triple_chance_grids.h"

#include "framework/environment.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/repaint.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/widgets/triple_chance_panels.h"
#include "shell/model/json_text.h"
#include "shell/widgets/text_widgets.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vg::triple_chance {

namespace {

const QString kWinImage = QStringLiteral("assets/triple_chance/win_img.png");
const QString kBetImage = QStringLiteral("assets/triple_chance/bet_bg.png");
const QString kRandomLabel = QStringLiteral("RANDOM PICK");
const QString kGoldenBox = QStringLiteral("assets/lucky_12/golden_box.png");
const QString kRowButton = QStringLiteral("assets/triple_chance/s_h_btn_bg.png");
const QString kColumnButton = QStringLiteral("assets/triple_chance/s_btn_bg.png");
const QString kShineGold = QStringLiteral("assets/buttons/shine_gold.png");
const QString kFadeGold = QStringLiteral("assets/buttons/fade_gold.png");
const QString kRandomMarked = QStringLiteral("assets/buttons/green_chip.png");
const QString kRandomPlain = QStringLiteral("assets/lucky_12/play_chip.png");

// A bet's number as the book stores it: an integer on wheel 1, a text on the others; the two
// never match each other.
QString bookKey(const QJsonValue& id) {
    // The prefix keeps the two forms apart even when their text is alike: an integer 7 gets "n:"
    // and a text "7" gets "t:". Whatever is not a text takes the "n:" side.
    return (id.isString() ? QStringLiteral("t:") : QStringLiteral("n:")) + jsonTextForm(id);
}

// Pads on the left and never cuts: "7" with three digits becomes "007", while a text already
// longer than the width comes back whole.
QString padded(const QString& text, int digits) {
    return text.rightJustified(digits, QLatin1Char('0'));
}

} // namespace

// The result side of the repaint check. Equality goes member by member, so one changed cell,
// another lit block button (blockStart) or one moved random mark makes two values differ.
struct BetGrid::Shown {
    QList<CellLook> cells;
    int blockStart = 0;
    QList<bool> marks;
    bool operator==(const Shown&) const = default;
};

// The source side of the repaint check: the controller values that shown() draws on, cheap to
// compare next to working out every cell. inputs() fills it by position, so the order of the
// fields is binding; swapping two neighbours of one type, such as the winning numbers, would still
// compile.
struct BetGrid::Inputs {
    QList<JsonMap> betList;
    QString win1st, win2nd, win3rd;
    bool resultShowTime = false;
    QList<QColor> cellColors;
    int blockStart = 0;
    QList<int> blockCells;
    QList<int> randomCounts;
    int renD = -1, renT = -1, blockIndex = -1;
    QStringList blockLabels;
    QList<JsonMap> randomDoublePicks, randomTriplePicks;
    bool operator==(const Inputs&) const = default;
};

// The controller may be null: the board then gets its name and size but follows nothing, and the
// other methods check for that case themselves.
BetGrid::BetGrid(Kind kind, TripleChanceController* controller, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_controller(controller) {
    setObjectName(kind == Kind::Single   ? QStringLiteral("singleBetGrid")
                  : kind == Kind::Double ? QStringLiteral("doubleBetGrid")
                                         : QStringLiteral("tripleBetGrid"));
    if (controller) {
        // Every tick notifies; a hundred cells are worked out only when what they are made of
        // changed.
        repaintWhenShownChanges(
            this, controller, [this] { return inputs(); }, [this] { return shown(); });
        if (kind == Kind::Triple) {
            connect(controller, &Observable::changed, this, &BetGrid::followWinningBlock);
            // Called once directly as well, because a board built while a result is already
            // showing would otherwise wait for the next change before moving to the winning block.
            followWinningBlock();
        }
    }
    relayout();
}

// Fixes the widget's size from screenWidth; at a width of 1000 the boards are 300x30, 350x365 and
// 350x380. The rectangles read screenWidth afresh at each call but the fixed size does not, so
// this has to run again whenever screenWidth changes.
void BetGrid::relayout() {
    const double w = screenWidth;
    switch (m_kind) {
    case Kind::Single:
        setFixedSize(int(std::lround(0.3 * w)), int(std::lround(0.03 * w)));
        break;
    case Kind::Double:
        setFixedSize(int(std::lround(0.35 * w)), int(std::lround(0.365 * w)));
        break;
    case Kind::Triple:
        setFixedSize(int(std::lround(0.35 * w)), int(std::lround(0.38 * w)));
        break;
    }
}

// The label is also the number a bet is placed under on the double and triple boards, so its
// padding matters beyond looks: cell 7 is "7" on the single board and "07" on the double one, and
// a triple cell holding 7 reads "007".
QString BetGrid::labelOf(int k) const {
    switch (m_kind) {
    case Kind::Single:
        return QString::number(k);
    case Kind::Double:
        return padded(QString::number(k), 2);
    case Kind::Triple:
        // Triple cells take their numbers from the block now chosen, and a cell beyond the end of
        // that list has an empty label.
        if (!m_controller || k < 0 || k >= m_controller->blockCells().size())
            return {};
        return padded(QString::number(m_controller->blockCells().at(k)), 3);
    }
    return {};
}

// One table serves all three kinds without naming the wheel, because the keys differ by form:
// integer 5, text "05" and text "005" are three separate entries.
QHash<QString, QString> BetGrid::bookAmounts() const {
    // The first entry of each number.
    QHash<QString, QString> amounts;
    if (!m_controller)
        return amounts;
    for (const JsonMap& entry : m_controller->betList()) {
        const QString key = bookKey(entry.value(QStringLiteral("game_id")).json());
        // insert() would replace an earlier value, so this check is what keeps the first entry
        // when a number occurs twice.
        if (!amounts.contains(key))
            amounts.insert(key, jsonTextForm(entry.value(QStringLiteral("amount")).json()));
    }
    return amounts;
}

CellLook BetGrid::cellLook(int k) const {
    return lookOf(k, bookAmounts());
}

// Works out one cell from the controller and a ready-made table of stakes. The table is passed in
// so that a pass over the whole board reads the bet list once and not once per cell.
CellLook BetGrid::lookOf(int k, const QHash<QString, QString>& amounts) const {
    CellLook look;
    look.label = labelOf(k);
    if (!m_controller)
        return look;
    const TripleChanceController& c = *m_controller;
    // The key must have the same JSON type as the stored bet: an integer on the single board, the
    // padded label on the others. With the wrong type the stake would simply not be found.
    const QString key =
        m_kind == Kind::Single ? bookKey(QJsonValue(qint64(k))) : bookKey(QJsonValue(look.label));
    if (const auto it = amounts.constFind(key); it != amounts.cend())
        look.amount = *it;
    switch (m_kind) {
    case Kind::Single: {
        bool ok = false;
        // A text that is not a number converts to 0, so without the ok flag cell 0 would be taken
        // for the winner while no number is there.
        const int win = c.win1stNumber().toInt(&ok);
        look.wins = ok && win == k;
        break;
    }
    case Kind::Double:
        // The winning number is padded to the label's width before comparing, so a win given as
        // "7" still matches the cell "07".
        look.wins = look.label == padded(c.win2ndNumber(), 2);
        break;
    case Kind::Triple:
        look.wins = !look.label.isEmpty() && look.label == padded(c.win3rdNumber(), 3);
        break;
    }
    // The winning picture takes precedence over the stake picture, but only while the result is
    // showing. Outside that time a winning cell with a stake keeps the stake picture.
    if (look.wins && c.resultShowTime())
        look.picture = kWinImage;
    else if (look.amount)
        look.picture = kBetImage;
    const QList<QColor>& colours = c.cellColors();
    if (colours.size() >= 2) {
        // Single cells alternate. The others form a chequerboard from the parities of row and
        // column: cell 23 gives 0 ^ 1 = 1, its neighbour 24 gives 0 ^ 0 = 0, and 33, below 23,
        // gives 1 ^ 1 = 0.
        const int index = m_kind == Kind::Single ? k % 2 : ((k / 10) % 2) ^ ((k % 10) % 2);
        look.colour = colours.at(index);
    }
    return look;
}

BetGrid::Inputs BetGrid::inputs() const {
    if (!m_controller)
        return {};
    const TripleChanceController& c = *m_controller;
    // The order here follows the fields of Inputs one by one; a value added there needs its place
    // in this list too.
    return {c.betList(),    c.win1stNumber(), c.win2ndNumber(), c.win3rdNumber(),      c.resultShowTime(),
            c.cellColors(), c.blockStart(),   c.blockCells(),   c.randomCounts(),      c.renD(),
            c.renT(),       c.blockIndex(),   c.blockLabels(),  c.randomDoublePicks(), c.randomTriplePicks()};
}

// Builds the comparable picture of the board, using the same lookOf() and randomMarked() that
// painting uses, so the check and the paint agree on cells and marks.
BetGrid::Shown BetGrid::shown() const {
    Shown s;
    // One pass over the book for all cells.
    const QHash<QString, QString> amounts = bookAmounts();
    for (int k = 0; k < cellCount(); ++k)
        s.cells.append(lookOf(k, amounts));
    if (m_controller) {
        s.blockStart = m_controller->blockStart();
        for (int i = 0; i < m_controller->randomCounts().size(); ++i)
            s.marks.append(randomMarked(i));
    }
    return s;
}

// Tells whether a random-pick circle is the marked one. On the double board it is enough that
// picks exist and renD is this index; on the triple board the picks must also include one for the
// block now chosen, so the mark disappears when the player turns to a block without picks.
bool BetGrid::randomMarked(int index) const {
    if (!m_controller)
        return false;
    const TripleChanceController& c = *m_controller;
    if (m_kind == Kind::Double)
        return !c.randomDoublePicks().isEmpty() && c.renD() == index;
    if (m_kind != Kind::Triple || c.renT() != index || c.blockIndex() < 0 ||
        c.blockIndex() >= c.blockLabels().size())
        return false;
    // Wrapped as a JSON text because the comparison is by type as well as value: a cat_id stored
    // as a number would not equal the label.
    const QJsonValue block(c.blockLabels().at(c.blockIndex()));
    for (const JsonMap& pick : c.randomTriplePicks())
        if (pick.value(QStringLiteral("cat_id")).json() == block)
            return true;
    return false;
}

double BetGrid::rowHeight() const {
    return 0.025 * screenWidth;
}

// Cell area without its buttons. The row buttons stand left of the double grid and right of the
// triple one, and grid and buttons are centred as a unit. At a screenWidth of 1000 the buttons
// take 29, so the left edge is (350 - 280 - 29) / 2 = 20.5 for triple and 49.5 for double. The
// height is ten rows of 25 plus nine gaps of one pixel, 259.
QRectF BetGrid::gridRect() const {
    const double w = screenWidth;
    if (m_kind == Kind::Single)
        return QRectF(0, 0, width(), height());
    const double rowButtons = 0.025 * w + 0.004 * w;
    const double left = (width() - 0.28 * w - rowButtons) / 2 + (m_kind == Kind::Double ? rowButtons : 0);
    const double top = m_kind == Kind::Double ? 0.03 * w : 0.05 * w;
    return QRectF(left, top, 0.28 * w, 10 * rowHeight() + 9);
}

// An index off the board gives an empty rectangle, which contains no point, so callers can
// hit-test it without a check of their own. On the double board at a screenWidth of 1000, cells
// are 27.1 wide and cell 23 starts at x = 49.5 + 3 * 28.1 = 133.8 and y = 30 + 2 * 26 = 82.
QRectF BetGrid::cellRect(int k) const {
    if (k < 0 || k >= cellCount())
        return {};
    const double w = screenWidth;
    if (m_kind == Kind::Single)
        return QRectF(k * 0.03 * w, 0, 0.03 * w, 0.03 * w).adjusted(1, 1, -1, -1);
    const QRectF grid = gridRect();
    const double cw = (grid.width() - 9) / 10;
    return QRectF(grid.left() + (k % 10) * (cw + 1), grid.top() + (k / 10) * (rowHeight() + 1), cw,
                  rowHeight());
}

// Takes its height position from the row's first cell, so the buttons stay level with the rows if
// the grid moves.
QRectF BetGrid::rowButtonRect(int row) const {
    if (m_kind == Kind::Single || row < 0 || row > 9)
        return {};
    const double w = screenWidth;
    const QRectF cell = cellRect(row * 10);
    const double h = m_kind == Kind::Double ? 0.025 * w : 0.026 * w;
    const double x =
        m_kind == Kind::Double ? gridRect().left() - 0.004 * w - 0.025 * w : gridRect().right() + 0.004 * w;
    return QRectF(x, cell.center().y() - h / 2, 0.025 * w, h);
}

// Lies under the bottom row, cells 90 to 99. The width is held to the cell's so that neighbouring
// buttons do not overlap: at a screenWidth of 1000 that is 27.1 and not 28.
QRectF BetGrid::columnButtonRect(int column) const {
    if (m_kind == Kind::Single || column < 0 || column > 9)
        return {};
    const double w = screenWidth;
    const QRectF cell = cellRect(90 + column);
    const double bw = std::min(0.028 * w, cell.width());
    return QRectF(cell.center().x() - bw / 2, gridRect().bottom() + 0.006 * w, bw, 0.015 * w);
}

// The top clears the column buttons: gap, button height and another gap, 6 + 15 + 8 = 29 below the
// grid at a screenWidth of 1000. The label is measured at the size and weight it is painted with,
// so a change to either in paintRandomRow() belongs here too.
QRectF BetGrid::randomRowRect() const {
    const double w = screenWidth;
    const double top = gridRect().bottom() + 0.006 * w + 0.015 * w + 0.008 * w;
    const double labelW =
        QFontMetricsF(uiFont(QStringLiteral("roboto"), 0.011 * w, 500)).horizontalAdvance(kRandomLabel);
    const double rowW = 0.22 * w + 0.01 * w + labelW + 0.012 * w;
    return QRectF((width() - rowW) / 2, top, rowW, 0.028 * w);
}

// Places one circle inside the 0.22 box of the random row. With five counts at a screenWidth of
// 1000, the double board steps by (220 - 28) / 4 = 48, so the first and last touch the ends; the
// triple board leaves six equal gaps of (220 - 140) / 6, about 13.3. A single circle on the double
// board sits at the left end, which also avoids dividing by zero.
QRectF BetGrid::randomButtonRect(int index) const {
    if (m_kind == Kind::Single || !m_controller || index < 0 || index >= m_controller->randomCounts().size())
        return {};
    const double w = screenWidth;
    const QRectF row = randomRowRect();
    const int n = int(m_controller->randomCounts().size());
    const double side = 0.028 * w, box = 0.22 * w;
    double x;
    if (m_kind == Kind::Double) {
        // Spread to the ends of the box, the label after it.
        x = row.left() + (n > 1 ? index * (box - side) / (n - 1) : 0);
    } else {
        // Evenly, after the label.
        const double gap = (box - n * side) / (n + 1);
        x = row.right() - box + gap + index * (side + gap);
    }
    return QRectF(x, row.top(), side, side);
}

// The first button is flush with the grid's left edge and the last with its right. At a
// screenWidth of 1000 ten labels give a step of (280 - 28) / 9 = 28, exactly the button's width,
// so they touch. They span 20 to 40 in height, above the grid's top at 50.
QRectF BetGrid::blockButtonRect(int index) const {
    if (m_kind != Kind::Triple || !m_controller || index < 0 || index >= m_controller->blockLabels().size())
        return {};
    const double w = screenWidth;
    const QRectF grid = gridRect();
    const int n = int(m_controller->blockLabels().size());
    const double bw = 0.028 * w;
    const double step = n > 1 ? (grid.width() - bw) / (n - 1) : 0;
    return QRectF(grid.left() + index * step, 0.02 * w, bw, 0.02 * w);
}

// Paints a cell in one of two layouts: without a stake the label fills the cell, with one the
// label moves to the upper half and the amount takes the lower.
void BetGrid::paintCell(QPainter& p, int k, const QHash<QString, QString>& amounts) const {
    const CellLook look = lookOf(k, amounts);
    const QRectF r = cellRect(k);
    const double w = screenWidth;
    const double radius = m_kind == Kind::Single ? 5 : 2;
    if (!look.picture.isEmpty()) {
        pictures::draw(p, r, look.picture);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(look.colour);
        p.drawRoundedRect(r, radius, radius);
    }
    // Everything after this return may dereference the amount, since cells without one end here.
    if (!look.amount) {
        const double size = m_kind == Kind::Single ? 0.02 * w : m_kind == Kind::Double ? 12 : 0.012 * w;
        plainText(p, r, look.label, size, 700, Qt::black, Qt::AlignCenter);
        return;
    }
    const bool highlighted = look.picture == kWinImage;
    const QColor labelColour = highlighted ? QColor(Qt::yellow) : QColor(Qt::white);
    const QColor amountColour = m_kind == Kind::Single
                                    ? (look.wins ? QColor(Qt::white) : QColor(Qt::black))
                                    : (highlighted ? QColor(Qt::yellow) : QColor(Qt::black));
    const double labelSize = m_kind == Kind::Triple ? 0.008 * w : 8;
    const int labelWeight = m_kind == Kind::Triple ? 900 : 700;
    const double amountSize = m_kind == Kind::Triple ? 7 : 8;
    const QRectF top(r.left(), r.top(), r.width(), r.height() * 0.5);
    const QRectF bottom(r.left(), r.center().y(), r.width(), r.height() * 0.5);
    plainText(p, top, look.label, labelSize, labelWeight, labelColour, Qt::AlignHCenter | Qt::AlignBottom,
              QStringLiteral("roboto_bl"));
    plainText(p, bottom, *look.amount, amountSize, 700, amountColour, Qt::AlignHCenter | Qt::AlignTop);
}

QRectF BetGrid::randomLabelRect() const {
    const QRectF row = randomRowRect();
    // Takes the box and the gap back off the row's width, leaving the measured text plus its 0.012
    // margin. These shares must stay the same as in randomRowRect(), or label and circles would
    // drift into each other.
    const double labelW = row.width() - 0.22 * screenWidth - 0.01 * screenWidth;
    return m_kind == Kind::Double ? QRectF(row.right() - labelW, row.top(), labelW, row.height())
                                  : QRectF(row.left(), row.top(), labelW, row.height());
}

QRectF BetGrid::randomPlateRect() const {
    const QRectF label = randomLabelRect();
    // The plate is 1.6 times the text size, about 17.6 at a screenWidth of 1000, and never taller
    // than the row.
    const double plateH = std::min(randomRowRect().height(), 0.011 * screenWidth * 1.6);
    return QRectF(label.left(), label.center().y() - plateH / 2, label.width(), plateH);
}

// Lists each picture at the size it is painted, in device pixels. Index 0 stands for all its
// siblings because they share one size; a new picture or a changed size in the paint code has to
// be matched here.
QList<PictureRequest> BetGrid::pictureRequests() const {
    QList<PictureRequest> wanted;
    const qreal dpr = devicePixelRatioF();
    auto at = [&](const QString& path, const QRectF& r) {
        wanted.append({path, pictures::deviceSize(r.size(), dpr)});
    };
    // A cell shows a picture once it holds a stake, or wins.
    for (const QString& cell : {kBetImage, kWinImage})
        at(cell, cellRect(0));
    if (m_kind == Kind::Single || !m_controller)
        return wanted;
    at(kGoldenBox, rect());
    at(kRowButton, rowButtonRect(0));
    at(kColumnButton, columnButtonRect(0));
    // Without labels, blockButtonRect(0) would be an empty rectangle, so there is no size to ask
    // for. The same goes for the random circles further down.
    if (!m_controller->blockLabels().isEmpty())
        for (const QString& block : {kShineGold, kFadeGold})
            at(block, blockButtonRect(0));
    // The gold picture is asked for a second time because the plate has a different size from the
    // block buttons.
    at(kShineGold, randomPlateRect());
    if (!m_controller->randomCounts().isEmpty())
        for (const QString& pick : {kRandomMarked, kRandomPlain})
            at(pick, randomButtonRect(0));
    return wanted;
}

// Needs a controller, which it does not check itself; paintEvent() has returned before this point
// when there is none.
void BetGrid::paintRandomRow(QPainter& p) const {
    const double w = screenWidth;
    const QRectF label = randomLabelRect();
    // The black label on a gold plate, so it reads on the board's dark frame.
    pictures::draw(p, randomPlateRect(), kShineGold);
    plainText(p, label, kRandomLabel, 0.011 * w, 500, Qt::black, Qt::AlignCenter);
    for (int i = 0; i < m_controller->randomCounts().size(); ++i) {
        const QRectF circle = randomButtonRect(i);
        pictures::draw(p, circle, randomMarked(i) ? kRandomMarked : kRandomPlain);
        p.setPen(QPen(Qt::red, 2));
        p.setBrush(Qt::NoBrush);
        // Inset by one pixel, half the pen's width, so that the ring stays inside the circle's
        // rectangle.
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        plainText(p, circle, QString::number(m_controller->randomCounts().at(i)), 10, 700, Qt::black,
                  Qt::AlignCenter);
    }
}

void BetGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_kind == Kind::Single) {
        QLinearGradient gold(0, 0, 0, height());
        gold.setColorAt(0, QColor(0xFF, 0xE0, 0x82));
        gold.setColorAt(0.5, QColor(0xD4, 0xA0, 0x17));
        gold.setColorAt(1, QColor(0x9A, 0x6B, 0x00));
        p.fillRect(rect(), gold);
    } else {
        pictures::draw(p, rect(), kGoldenBox);
    }
    // Without a controller only the background is painted.
    if (!m_controller)
        return;
    // Read once here and handed to each cell, so a full repaint goes through the bet list a single
    // time.
    const QHash<QString, QString> amounts = bookAmounts();
    for (int k = 0; k < cellCount(); ++k)
        paintCell(p, k, amounts);
    if (m_kind == Kind::Single)
        return;

    p.setPen(QPen(Qt::yellow, 2));
    p.setBrush(Qt::NoBrush);
    // The frame lies two pixels outside the grid, leaving the outer cells uncovered by its
    // two-pixel line.
    p.drawRoundedRect(gridRect().adjusted(-2, -2, 2, 2), 5, 5);
    for (int i = 0; i < 10; ++i) {
        pictures::draw(p, rowButtonRect(i), kRowButton);
        pictures::draw(p, columnButtonRect(i), kColumnButton);
    }
    if (m_kind == Kind::Triple) {
        const QStringList& labels = m_controller->blockLabels();
        for (int b = 0; b < labels.size(); ++b) {
            const QRectF r = blockButtonRect(b);
            // The lit button is found by value: the label read as a number must equal the block's
            // first number as the controller holds it.
            const bool shown = m_controller->blockStart() == labels[b].toInt();
            pictures::draw(p, r, shown ? kShineGold : kFadeGold);
            p.setPen(QPen(Qt::gray, 1));
            p.setBrush(Qt::NoBrush);
            // The half-pixel inset centres the one-pixel pen on whole pixels within the button's
            // edge.
            p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
            plainText(p, r, labels[b], 8, 700, Qt::black, Qt::AlignCenter);
        }
    }
    paintRandomRow(p);
}

// Tests the areas in turn, cells first, then row and column buttons, random circles and block
// buttons, and stops at the first hit, so one release leads to one action at most. A release
// elsewhere on the board does nothing.
void BetGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_controller || e->button() != Qt::LeftButton)
        return;
    TripleChanceController& c = *m_controller;
    const QPointF at = e->position();
    const PageContext context(this);
    // The enum's value is passed on as the wheel number, so renumbering Kind would change what
    // singleAddBet() receives.
    const int wheel = int(m_kind);
    for (int k = 0; k < cellCount(); ++k)
        if (cellRect(k).contains(at)) {
            // The single board passes an integer and the others the padded text, the same two
            // forms in which lookOf() later searches for the stake.
            if (m_kind == Kind::Single)
                c.singleAddBet(k, c.chipAmount(), wheel, context);
            else
                c.singleAddBet(labelOf(k), c.chipAmount(), wheel, context);
            return;
        }
    if (m_kind == Kind::Single)
        return;
    // Stays empty when blockIndex points at no label; the triple calls below are then given that
    // empty text.
    const QString block = c.blockIndex() >= 0 && c.blockIndex() < c.blockLabels().size()
                              ? c.blockLabels().at(c.blockIndex())
                              : QString();
    for (int i = 0; i < 10; ++i) {
        if (rowButtonRect(i).contains(at)) {
            if (m_kind == Kind::Double)
                c.doubleRowAddBets(i, c.chipAmount(), context);
            else
                c.tripleRowAddBets(i, c.chipAmount(), block, context);
            return;
        }
        if (columnButtonRect(i).contains(at)) {
            if (m_kind == Kind::Double)
                c.doubleColumnAddBets(i, c.chipAmount(), context);
            else
                c.tripleColumnAddBets(i, c.chipAmount(), block, context);
            return;
        }
    }
    for (int i = 0; i < c.randomCounts().size(); ++i)
        if (randomButtonRect(i).contains(at)) {
            const int count = c.randomCounts().at(i);
            if (m_kind == Kind::Double) {
                // The two calls take different values: setRenD() the circle's position, which
                // randomMarked() compares, and the bet call the count written in the circle.
                c.setRenD(i);
                c.randomDoubleBets(count, c.chipAmount(), context);
            } else {
                c.setRenT(i);
                c.randomTripleBets(count, c.chipAmount(), block, context);
            }
            return;
        }
    if (m_kind == Kind::Triple)
        for (int b = 0; b < c.blockLabels().size(); ++b)
            if (blockButtonRect(b).contains(at)) {
                // Passes both the label as a number and its position, matching the two ways the
                // board looks up a block: blockStart for the lit button, blockIndex for the random
                // marks and the row, column and random bets.
                c.updateGrid(c.blockLabels().at(b).toInt(), b);
                return;
            }
}

// After a draw the board comes back to the winning number's block at the next frame, even
// when another block has been chosen meanwhile.
void BetGrid::followWinningBlock() {
    if (!m_controller || !m_controller->resultShowTime())
        return;
    Scheduler* s = env().scheduler;
    if (!s)
        return;
    // The work waits for the scheduler, so it does not run inside the controller's own
    // notification. The state is read again in the callback because the result may have ended in
    // between.
    s->after(Millis(0), this, [this] {
        if (!m_controller || !m_controller->resultShowTime())
            return;
        const QString win = m_controller->win3rdNumber();
        bool ok = false;
        const int number = win.toInt(&ok);
        // An empty text, a non-number, or zero in whatever spelling, such as "000", moves nothing.
        // Leading zeros are otherwise harmless: "007" goes on as 7.
        if (win.isEmpty() || win == QLatin1String("0") || !ok || number <= 0)
            return;
        m_controller->autoScrollToWinningNumber(number);
    });
}

} // namespace vg::triple_chance
