/*
 * Draws a card betting board and turns left-button releases on it into bets. Cell positions are
 * worked out from the widget's size and the screen metrics on each call, so painting, picture
 * preparation and the rectangles offered to callers rest on the same geometry. Parts that stay put
 * are painted through a kept picture; ribbons, chips and idle text go over it on each paint. When
 * the controller or the results change, one path updates the winner's ribbon animation and another
 * compares a snapshot of the shown values to decide about a repaint. Both sources are held as
 * guarded pointers, so methods check for null before reading them.
 */
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"

#include "framework/registry.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_board_view.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "shell/model/json_text.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainterPath>

#include <cmath>

namespace vg {

using lucky_new::drawAsset;

namespace {

// The grid holds 12 positions, numbered row by row. Loops stop at this limit as well as at the
// list's size, so a longer list from the controller leaves the surplus undrawn and a shorter one
// leaves cells empty.
constexpr int kColumns = 4;
constexpr int kRows = 3;

// Layout values that switch with the wide-screen flag.
double frameHeight() {
    return (isWideScreen ? 0.65 : 0.62) * screenHeight;
}
double rowSpacing() {
    return (isWideScreen ? 0.016 : 0.005) * screenHeight;
}
double columnSpacing() {
    return 0.01 * screenHeight;
}
// Width divided by height of a card cell. It grows with the screen height: on a wide screen 1000
// high it is 1.6, so a cell 182.5 wide is about 114 high.
double cellAspect() {
    return screenHeight * (isWideScreen ? 0.0016 : 0.0038);
}
double rowColumnHeight() {
    return (isWideScreen ? 0.46 : 0.45) * screenHeight;
}
double rowColumnInset() {
    return (isWideScreen ? 0.01 : 0.03) * screenHeight;
}

} // namespace

// The size has to be set before the first refresh, because the ribbon rectangles handed to the
// animation are computed from width() and height().
LuckyNewBoardView::LuckyNewBoardView(LuckyCardNewController* controller, Lucky12NewResultViewModel* results,
                                     QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results),
      m_winner(QLatin1String(greenRibbon), this) {
    if (controller)
        connect(controller, &Observable::changed, this, &LuckyNewBoardView::refresh);
    if (results)
        connect(results, &Observable::changed, this, &LuckyNewBoardView::refresh);
    // A countdown tick changes none of it: the board stays as it is.
    repaintWhenShownChanges(this, {controller, results}, [this] { return shown(); });
    relayout();
    refresh();
}

// Nothing in this class watches the screen metrics, so this must be called again when they change.
// The explicit update covers the case where the rounded size stays the same but spacings inside
// the board differ.
void LuckyNewBoardView::relayout() {
    setFixedSize(int(std::lround(0.54 * screenWidth)), int(std::lround(frameHeight())));
    update();
}

// Hands the animation the number of cards in use and two callbacks, one for the ribbon picture at
// a position and one for its place. A null controller gives a count of 0.
void LuckyNewBoardView::refresh() {
    const int cards = m_controller ? std::min(int(m_controller->cards().size()), kColumns * kRows) : 0;
    m_winner.showWhere(
        cards, [this](int i) { return getRibbonImage(i); }, [this](int i) { return ribbonRect(i); });
}

// The pictures are the controller's fixed tables; these are what moves.
LuckyNewBoardView::Shown LuckyNewBoardView::shown() const {
    Shown s;
    if (!m_controller)
        return s;
    // The names bind by reference to the tuple's elements in order, so filling them fills s. The
    // three stake lists have the same type, so a swapped order would still compile.
    auto& [ribbons, cardStakes, rowStakes, columnStakes, idle] = s;
    const auto& cards = m_controller->cards();
    for (int i = 0; i < cards.size() && i < kColumns * kRows; ++i) {
        ribbons << getRibbonImage(i);
        cardStakes << cardStake(cards[i].id);
    }
    for (int r = 0; r < kRows; ++r)
        rowStakes << rowStake(r);
    for (int c = 0; c < kColumns; ++c)
        columnStakes << columnStake(c);
    idle = idleText();
    return s;
}

bool LuckyNewBoardView::isRibbonAnimating() const {
    return m_winner.isRunning();
}

int LuckyNewBoardView::ribbonFrame() const {
    return m_winner.frameNumber();
}

// The frame's inner area: the columns row on top, the grid below, the rows to the right.
QRectF LuckyNewBoardView::columnRect(int column) const {
    if (column < 0 || column >= kColumns)
        return {};
    const double left = width() * 0.045;
    const double gridW = 0.38 * screenWidth;
    const double w = (gridW - (kColumns - 1) * columnSpacing()) / kColumns;
    return QRectF(left + column * (w + columnSpacing()), height() * 0.06, w, 0.1 * screenHeight);
}

// The remainder picks the column and the quotient the row: position 6 is column 2, row 1. Taking x
// and width from columnRect keeps the cards lined up under their column cell. On a wide 2000 by
// 1000 screen the grid starts at 139 + 16 = 155 and row 1 lies about 130 lower, at 285.
QRectF LuckyNewBoardView::cardRect(int position) const {
    if (position < 0 || position >= kColumns * kRows)
        return {};
    const QRectF column = columnRect(position % kColumns);
    const double w = column.width();
    const double h = w / cellAspect();
    const double top = column.bottom() + rowSpacing();
    return QRectF(column.x(), top + (position / kColumns) * (h + rowSpacing()), w, h);
}

QRectF LuckyNewBoardView::ribbonRect(int position) const {
    const QRectF c = cardPictureRect(position);
    if (c.isNull())
        return {};
    // 3.5 % by 10 % of the screen width, kept within the card's picture so that the picture's
    // upper part, which the painter keeps for the rank and suit, shows above it.
    const double w = std::min(0.10 * screenWidth, c.width());
    const double h = std::min(0.035 * screenWidth, c.height() * 0.45);
    return QRectF(c.center().x() - w / 2, c.bottom() - h, w, h);
}

// The fit depends on the card's image, so this rectangle can be smaller than the cell. The ribbon,
// its chip and its tap area follow the picture, not the cell.
QRectF LuckyNewBoardView::cardPictureRect(int position) const {
    if (!m_controller || position < 0 || position >= m_controller->cards().size())
        return {};
    return lucky_new::fittedRect(cardRect(position), m_controller->cards().at(position).image);
}

QRectF LuckyNewBoardView::columnPictureRect(int column) const {
    if (!m_controller || column < 0 || column >= m_controller->columnItems().size())
        return {};
    return lucky_new::fittedRect(columnRect(column), m_controller->columnItems().at(column).image);
}

QRectF LuckyNewBoardView::rowPictureRect(int row) const {
    if (!m_controller || row < 0 || row >= m_controller->rowItems().size())
        return {};
    return lucky_new::fittedRect(rowRect(row), m_controller->rowItems().at(row).image);
}

namespace {

// A square of `side` centred at (`x`, `y`) shares of `r`.
QRectF squareIn(const QRectF& r, double x, double y, double side) {
    return QRectF(r.x() + r.width() * x - side / 2, r.y() + r.height() * y - side / 2, side, side);
}

// Where a stake's chip lies in a cell's chip area.
QRectF chipCircleIn(const QRectF& area) {
    return squareIn(area, 0.5, 0.5, std::min(area.width(), area.height()) * 0.85);
}

} // namespace

// The pictures keep their words at the top and a dark socket below for the chip or "Play".
QRectF LuckyNewBoardView::columnContentRect(int column) const {
    const QRectF r = columnPictureRect(column);
    return r.isNull() ? r : squareIn(r, 0.5, 0.66, std::min(r.height() * 0.5, r.width() * 0.47));
}

// The centre sits at 66 % of the width to leave the left part for the icon. The side is at most 47
// % of the width, so the left edge never comes before 42.5 %.
QRectF LuckyNewBoardView::rowContentRect(int row) const {
    const QRectF r = rowPictureRect(row);
    return r.isNull() ? r : squareIn(r, 0.66, 0.66, std::min(r.height() * 0.5, r.width() * 0.47));
}

// Starts at 6 % of the width and is at most 30 % wide, so it ends by 36 %, clear of the content
// square. Both are centred at 66 % of the height and therefore line up.
QRectF LuckyNewBoardView::rowIconRect(int row) const {
    const QRectF r = rowPictureRect(row);
    if (r.isNull())
        return r;
    const double side = std::min(r.height() * 0.44, r.width() * 0.3);
    return QRectF(r.x() + r.width() * 0.06, r.y() + r.height() * 0.66 - side / 2, side, side);
}

// Fills what is left between the last column and 95.5 % of the board's width. rowRect takes its x
// and width from here, so a change moves the rows too.
QRectF LuckyNewBoardView::minMaxRect() const {
    const QRectF last = columnRect(kColumns - 1);
    const double left = last.right() + 0.012 * screenWidth;
    return QRectF(left, last.y(), width() * 0.955 - left, last.height());
}

// The three rows share the smaller of the wanted height and the room above a 4 % bottom margin. On
// a wide 2000 by 1000 screen they start at 165, and the room is 650 - 165 - 26 = 459, just under
// the wanted 460. Each row is then (459 - 2 * 16) / 3, about 142 high.
QRectF LuckyNewBoardView::rowRect(int row) const {
    if (row < 0 || row >= kRows)
        return {};
    const QRectF box = minMaxRect();
    const double top = cardRect(0).y() + rowColumnInset();
    const double gap = rowSpacing();
    const double column = std::min(rowColumnHeight(), height() - top - height() * 0.04);
    const double h = (column - (kRows - 1) * gap) / kRows;
    return QRectF(box.x(), top + row * (h + gap), box.width(), h);
}

bool LuckyNewBoardView::isWinningCard(int cardId) const {
    return card_board::isWinningCard(m_controller.data(), m_results.data(), cardId);
}

int LuckyNewBoardView::cardStake(int cardId) const {
    return card_board::cardStake(m_controller, cardId);
}

int LuckyNewBoardView::rowStake(int row) const {
    return card_board::rowStake(m_controller, row);
}

int LuckyNewBoardView::columnStake(int column) const {
    return card_board::columnStake(m_controller, column);
}

// The order of the tests sets the priority: a bet on the card comes first, so a winning card that
// also carries a bet keeps the pink ribbon and does not animate. The green one needs results, the
// controller's result time and a match.
QString LuckyNewBoardView::getRibbonImage(int position) const {
    if (!m_controller || position < 0 || position >= m_controller->cards().size())
        return {};
    const int id = m_controller->cards().at(position).id;
    for (const JsonMap& bet : m_controller->cardBets()) {
        const QJsonValue k = bet.value(QStringLiteral("game_id")).toJsonValue();
        // The type is checked first because toInteger() turns a value that is no integer into 0,
        // which would then match a card with id 0.
        if (isJsonInteger(k) && k.toInteger() == id)
            return QLatin1String(pinkRibbon);
    }
    if (m_results && !m_results->results().isEmpty() && m_controller->resultShowTime() && isWinningCard(id))
        return QLatin1String(greenRibbon);
    return QLatin1String(yellowRibbon);
}

QString LuckyNewBoardView::idleText() const {
    return m_controller && m_controller->bettingTime() ? QString() : QStringLiteral("Play");
}

// A stake above 0 wins over the idle text. The two areas are separate so that a card can centre
// its chip on the whole ribbon and its text on a part of it.
void LuckyNewBoardView::drawCellContent(QPainter& p, const QRectF& chipArea, const QRectF& textArea,
                                        int stake, double amountTextSize) const {
    if (stake > 0) {
        lucky_new::drawStakeChip(p, chipCircleIn(chipArea), stake, amountTextSize);
        return;
    }
    const QString text = idleText();
    if (text.isEmpty())
        return;
    p.setFont(
        card_paint::lineFont(QStringLiteral("dancing"), textSize(0.02, 8), 700, text, textArea.size() * 0.9));
    p.setPen(Qt::white);
    p.drawText(textArea, Qt::AlignCenter, text);
}

// The areas here must stay the same as those paintEvent passes to drawCellContent. A picture is
// requested at an exact device size, so a different area would prepare a size that painting does
// not use.
QList<PictureRequest> LuckyNewBoardView::pictureRequests() const {
    QList<PictureRequest> all;
    if (!m_controller)
        return all;
    const qreal dpr = devicePixelRatioF();
    // Cells of equal size ask for the same path and size, and such repeats are dropped. The same
    // path at another size remains a separate request.
    const auto add = [&](const QString& path, const QRectF& where) {
        const PictureRequest r{path, pictures::deviceSize(where.size(), dpr)};
        if (!all.contains(r))
            all.append(r);
    };
    QList<QRectF> chipAreas;
    for (int c = 0; c < m_controller->columnItems().size() && c < kColumns; ++c)
        chipAreas << columnContentRect(c);
    for (int r = 0; r < m_controller->rowItems().size() && r < kRows; ++r)
        chipAreas << rowContentRect(r);
    for (int i = 0; i < m_controller->cards().size() && i < kColumns * kRows; ++i) {
        chipAreas << ribbonRect(i);
        add(QLatin1String(pinkRibbon), ribbonRect(i));
    }
    for (const QRectF& area : chipAreas)
        for (const QString& chip : stakeChipPictures())
            add(chip, chipCircleIn(area));
    return all;
}

// This list is the key of the kept picture: when the controller's tables name other images, the
// key differs from the one the picture was drawn for.
QStringList LuckyNewBoardView::fixedPictures() const {
    QStringList pictures{QStringLiteral("assets/lucky_new/red_border.png")};
    if (!m_controller)
        return pictures;
    for (const auto& column : m_controller->columnItems())
        pictures << column.image;
    for (const auto& row : m_controller->rowItems())
        pictures << row.image << row.icon;
    for (const auto& card : m_controller->cards())
        pictures << card.image;
    return pictures;
}

// Draws with the painter it is given and reads no stake, ribbon or betting state. Anything that
// changes with those belongs in paintEvent, or the kept copy would show an old value.
void LuckyNewBoardView::drawFixed(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawAsset(p, rect(), QStringLiteral("assets/lucky_new/red_border.png"));
    if (!m_controller)
        return;
    const auto& columns = m_controller->columnItems();
    for (int c = 0; c < columns.size() && c < kColumns; ++c)
        drawAsset(p, columnPictureRect(c), columns[c].image);
    drawAsset(p, minMaxRect(), QStringLiteral("assets/lucky_new/min_max_box.png"));
    const auto& rows = m_controller->rowItems();
    for (int r = 0; r < rows.size() && r < kRows; ++r) {
        drawAsset(p, rowPictureRect(r), rows[r].image);
        lucky_new::drawAssetFitted(p, rowIconRect(r), rows[r].icon);
    }
    const auto& cards = m_controller->cards();
    for (int i = 0; i < cards.size() && i < kColumns * kRows; ++i) {
        const QRectF picture = cardPictureRect(i);
        // A soft grey shadow under the picture.
        for (int s = 3; s >= 1; --s) {
            // Three copies, shifted by 3, 2 and 1, overlap below and to the right of the picture.
            // Each covers about 16 %, so the strip next to the picture reaches about 40 %, the
            // next 29 % and the outermost 16 %. The picture is drawn last and hides the rest.
            QPainterPath shadow;
            shadow.addRoundedRect(picture.translated(s, s), 4, 4);
            p.fillPath(shadow, QColor(90, 90, 90, 40));
        }
        drawAsset(p, picture, cards[i].image);
    }
}

void LuckyNewBoardView::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // What changes lies over the fixed parts, each inside its own picture, so the fixed parts
    // are drawn first, all of them, from the kept picture.
    m_fixed.paint(this, p, e->region(), fixedPictures(), [this](QPainter& k) { drawFixed(k); });
    if (!m_controller)
        return;
    // drawFixed sets these hints on the painter handed to it, so this painter needs its own.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double sw = screenWidth;
    for (int c = 0; c < m_controller->columnItems().size() && c < kColumns; ++c) {
        const QRectF content = columnContentRect(c);
        drawCellContent(p, content, content, columnStake(c), 0.015 * sw);
    }
    for (int r = 0; r < m_controller->rowItems().size() && r < kRows; ++r) {
        const QRectF content = rowContentRect(r);
        drawCellContent(p, content, content, rowStake(r), 0.015 * sw);
    }
    const auto& cards = m_controller->cards();
    for (int i = 0; i < cards.size() && i < kColumns * kRows; ++i) {
        const QRectF ribbon = ribbonRect(i);
        // The winner's ribbon is a GIF, so the animation paints its current frame; the other two
        // are still pictures.
        if (getRibbonImage(i) == QLatin1String(greenRibbon))
            m_winner.paint(p, ribbon);
        else
            drawAsset(p, ribbon, getRibbonImage(i));
        const int stake = cardStake(cards[i].id);
        // Amounts of three or more digits get smaller text to fit the chip: at a screen width of
        // 2000, a stake of 99 is drawn at 30 and one of 100 at 16.
        const double amountSize = (QString::number(stake).size() > 2 ? 0.008 : 0.015) * sw;
        // "Play" on the ribbon's band, above its folded tails.
        drawCellContent(p, ribbon, ribbon.adjusted(0, 0, 0, -ribbon.height() * 0.18), stake, amountSize);
    }
}

// The position is in this widget's coordinates, the same as the cell rectangles. The last two
// arguments are rows, then columns; both are integers, so swapping them would compile.
void LuckyNewBoardView::mouseReleaseEvent(QMouseEvent* e) {
    if (m_controller && e->button() == Qt::LeftButton)
        card_board::placeBetAt(*m_controller, *this, e->position(), PageContext(this), kRows, kColumns);
}

} // namespace vg
