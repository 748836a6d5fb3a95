/*
 * Lays out and paints the Lucky 12 betting grid, three rows by four columns of cards with stake
 * cells for whole columns above and whole rows at the left, and passes taps on to the betting
 * code. The rectangles are worked out afresh from the widget's size, so painting and the ribbon
 * animation agree on positions. When the controller or the results change, refresh() updates the
 * winner's animation, while a repaint is decided separately through shown(). The snapshot, the
 * animation and the painter all take a card's ribbon from ribbonPicture(), so they cannot
 * disagree.
 */
#include "games/lucky_card_12/widgets/lucky12_board_view.h"

#include "framework/registry.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_paint.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "shell/model/json_text.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vg {

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr double kGap = 3;
// Doubles as a marker: paintEvent compares a card's picture with this path to know when to draw
// the running animation instead of a still.
const QString kWinnerRibbon = QStringLiteral("assets/lucky_12/green_gif.gif");
} // namespace

using card_paint::drawAsset;

// Either pointer may be null, in which case its signal is not connected. The members are
// QPointers, so they also turn null if the objects are destroyed before the board.
Lucky12BoardView::Lucky12BoardView(Lucky12Controller* controller, Lucky12ResultViewModel* results,
                                   QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results), m_winner(kWinnerRibbon, this) {
    if (controller)
        connect(controller, &Lucky12Controller::changed, this, &Lucky12BoardView::refresh);
    if (results)
        connect(results, &Lucky12ResultViewModel::changed, this, &Lucky12BoardView::refresh);
    // A countdown tick changes none of it: the board stays as it is.
    repaintWhenShownChanges(this, {controller, results}, [this] { return shown(); });
    // The size has to be fixed before refresh(), because the ribbon rectangles derive from width()
    // and height().
    setFixedSize(int(0.55 * screenWidth), int(0.33 * screenWidth));
    refresh();
}

// Offers the animation each card's picture and rectangle. Without a controller the count is 0, so
// no card is offered.
void Lucky12BoardView::refresh() {
    const int cards = m_controller ? std::min(int(m_controller->cards().size()), kColumns * kRows) : 0;
    m_winner.showWhere(cards, [this](int i) { return ribbonPicture(i); }, [this](int i) { return ribbonRect(i); });
}

// The pictures, chips and labels are the controller's fixed tables; these are what moves.
Lucky12BoardView::Shown Lucky12BoardView::shown() const {
    // Value-initialised: with no controller the snapshot is empty lists and false.
    Shown s;
    if (!m_controller)
        return s;
    // The names are references into s, so filling them fills the returned tuple. Their order must
    // match that of Shown.
    auto& [ribbons, cardStakes, rowStakes, columnStakes, bettingClosed] = s;
    const auto& cards = m_controller->cards();
    for (int i = 0; i < cards.size() && i < kColumns * kRows; ++i) {
        ribbons << ribbonPicture(i);
        cardStakes << cardStake(cards[i].id);
    }
    for (int r = 0; r < kRows; ++r)
        rowStakes << rowStake(r);
    for (int c = 0; c < kColumns; ++c)
        columnStakes << columnStake(c);
    // bettingTime() is true while betting is closed; drawPlay hides the word on the same
    // condition, so a change here needs a repaint.
    bettingClosed = m_controller->bettingTime();
    return s;
}

bool Lucky12BoardView::isRibbonAnimating() const {
    return m_winner.isRunning();
}

int Lucky12BoardView::ribbonFrame() const {
    return m_winner.frameNumber();
}

// The left strip (chart and rows) takes a fifth of the width; the columns a fifth of the height.
QRectF Lucky12BoardView::chartRect() const {
    return QRectF(kGap, kGap, width() * 0.2 - 2 * kGap, height() * 0.18);
}

// Four columns share what is left after the strip and five gaps. At 500 wide, each is (500 - 100 -
// 15) / 4 = 96.25, and the last one ends at 497, one gap from the edge.
QRectF Lucky12BoardView::columnRect(int column) const {
    const double left = width() * 0.2;
    const double w = (width() - left - kGap * (kColumns + 1)) / kColumns;
    const double h = height() * 0.18;
    return QRectF(left + kGap + column * (w + kGap), kGap, w, h);
}

// Rows start below the column cells. At 300 high, top is 54 + 6 = 60 and each row is (300 - 60 -
// 12) / 3 = 76, so row 2 spans 221 to 297.
QRectF Lucky12BoardView::rowRect(int row) const {
    const double top = height() * 0.18 + 2 * kGap;
    const double h = (height() - top - kGap * (kRows + 1)) / kRows;
    return QRectF(kGap, top + kGap + row * (h + kGap), width() * 0.2 - 2 * kGap, h);
}

// Positions run row by row: position 6 is column 2, row 1. The card is centred where that column
// and row cross.
QRectF Lucky12BoardView::cardRect(int position) const {
    const int col = position % kColumns;
    const int row = position / kColumns;
    const QRectF column = columnRect(col);
    const QRectF r = rowRect(row);
    // Each cell 1.3 times as wide as high, within its column and row.
    double w = column.width();
    double h = w / 1.3;
    // Too high for the row, so the height rules and the width follows, which keeps the 1.3 ratio.
    if (h > r.height()) {
        h = r.height();
        w = h * 1.3;
    }
    return QRectF(column.center().x() - w / 2, r.center().y() - h / 2, w, h);
}

// The ribbon covers the lowest 28 percent of the card, so it moves and scales with it.
QRectF Lucky12BoardView::ribbonRect(int position) const {
    const QRectF c = cardRect(position);
    return QRectF(c.x(), c.bottom() - c.height() * 0.28, c.width(), c.height() * 0.28);
}

bool Lucky12BoardView::isWinningCard(int cardId) const {
    return card_board::isWinningCard(m_controller.data(), m_results.data(), cardId);
}

int Lucky12BoardView::cardStake(int cardId) const {
    return card_board::cardStake(m_controller, cardId);
}

int Lucky12BoardView::rowStake(int row) const {
    return card_board::rowStake(m_controller, row);
}

int Lucky12BoardView::columnStake(int column) const {
    return card_board::columnStake(m_controller, column);
}

// The order of the tests is the priority: a staked card keeps its blue ribbon even when it has
// won. A position outside the cards gives an empty string.
QString Lucky12BoardView::ribbonPicture(int position) const {
    if (!m_controller || position < 0 || position >= m_controller->cards().size())
        return {};
    const int id = m_controller->cards().at(position).id;
    if (cardStake(id) > 0)
        return QStringLiteral("assets/lucky_12/blue_ribbon.png");
    // Winning alone is not enough: there must be results, and the controller must be in its
    // result-showing time.
    if (m_results && !m_results->results().isEmpty() && m_controller->resultShowTime() && isWinningCard(id))
        return kWinnerRibbon;
    return QStringLiteral("assets/lucky_12/red_ribbon.png");
}

// The chip is a centred circle of 0.9 times the shorter side, so a ribbon of 100 by 20 gets one 18
// across.
void Lucky12BoardView::drawChip(QPainter& p, const QRectF& where, int amount) const {
    const double d = std::min(where.width(), where.height()) * 0.9;
    card_paint::drawStakeChip(p, QRectF(where.center().x() - d / 2, where.center().y() - d / 2, d, d), amount,
                              d * 0.38);
}

// Stands in for the chip where nothing is staked. withChip is true for row and column cells, which
// get a chip picture behind the word, and false for card ribbons.
void Lucky12BoardView::drawPlay(QPainter& p, const QRectF& where, bool withChip) const {
    if (m_controller && m_controller->bettingTime())
        return; // nothing while betting is closed
    const QString play = QStringLiteral("Play");
    p.setPen(Qt::white);
    if (withChip) {
        // On the chip's dark middle.
        const double d = std::min(where.width(), where.height()) * 0.9;
        const QRectF chip(where.center().x() - d / 2, where.center().y() - d / 2, d, d);
        drawAsset(p, chip, QStringLiteral("assets/lucky_12/play_chip.png"));
        const QRectF text(chip.center().x() - d * 0.28, chip.center().y() - d * 0.13, d * 0.56, d * 0.26);
        p.setFont(card_paint::lineFont(QStringLiteral("roboto"), d * 0.26, 700, play, text.size()));
        p.drawText(text, Qt::AlignCenter, play);
        return;
    }
    // On the ribbon's band, above its folded tails.
    const QRectF band(where.x(), where.y(), where.width(), where.height() * 0.82);
    // Asks for 0.4 of the ribbon's height but at least 8, and gives lineFont nine tenths of the
    // band as the room for the word.
    p.setFont(card_paint::lineFont(QStringLiteral("roboto"), std::max(8.0, where.height() * 0.4), 700, play,
                                   band.size() * 0.9));
    p.drawText(band, Qt::AlignCenter, play);
}

void Lucky12BoardView::paintEvent(QPaintEvent*) {
    if (!m_controller)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawAsset(p, rect(), QStringLiteral("assets/lucky_12/golden_box.png"));
    drawAsset(p, chartRect(), QStringLiteral("assets/lucky_12/bet_info_chart.png"));

    const QFont label = uiFont(QStringLiteral("roboto"), textSize(0.018, 9), 700);
    // Shared by row and column cells. The label takes the top 35 percent; below it stand the icon
    // and, from the middle rightwards, the chip. A cell of 100 by 60 has a 21 high label, an 18
    // square icon and a chip area of 40 by 36.
    auto lineCell = [&](const QRectF& r, const QString& text, const QString& icon, int stake) {
        drawAsset(p, r, QStringLiteral("assets/lucky_12/golde_box_all.png"));
        const QRectF textArea(r.x(), r.y(), r.width(), r.height() * 0.35);
        // Set again for each cell, since drawPlay leaves its own font on the painter.
        p.setFont(label);
        p.setPen(Qt::white);
        p.drawText(textArea, Qt::AlignCenter, text);
        const double iconH = r.height() * 0.3;
        drawAsset(p, QRectF(r.x() + r.width() * 0.1, textArea.bottom(), iconH, iconH), icon);
        const QRectF chip(r.center().x(), textArea.bottom(), r.width() * 0.4, r.height() * 0.6);
        if (stake > 0)
            drawChip(p, chip, stake);
        else
            drawPlay(p, chip, true);
    };
    // Bounded by the table as well as the grid, so a shorter table leaves cells undrawn instead of
    // being read past its end.
    for (int r = 0; r < m_controller->rowItems().size() && r < kRows; ++r)
        lineCell(rowRect(r), m_controller->rowItems()[r].label, m_controller->rowItems()[r].icon,
                 rowStake(r));
    for (int c = 0; c < m_controller->columnItems().size() && c < kColumns; ++c)
        lineCell(columnRect(c), m_controller->columnItems()[c].label, m_controller->columnItems()[c].icon,
                 columnStake(c));

    const auto& cards = m_controller->cards();
    for (int i = 0; i < cards.size() && i < kColumns * kRows; ++i) {
        const QRectF cell = cardRect(i);
        drawAsset(p, cell, cards[i].image);
        const QRectF ribbon = ribbonRect(i);
        const QString picture = ribbonPicture(i);
        // The winner's ribbon comes from the animation that refresh() keeps up to date; the others
        // are still pictures.
        if (picture == kWinnerRibbon)
            m_winner.paint(p, ribbon);
        else
            drawAsset(p, ribbon, picture);
        // Drawn after the ribbon so that the chip or the word lies on top of it.
        const int stake = cardStake(cards[i].id);
        if (stake > 0)
            drawChip(p, ribbon, stake);
        else
            drawPlay(p, ribbon, false);
    }
}

// The row count goes before the column count; both are plain numbers, so swapping them would still
// compile.
void Lucky12BoardView::mouseReleaseEvent(QMouseEvent* e) {
    if (m_controller)
        card_board::placeBetAt(*m_controller, *this, e->position(), PageContext(this), kRows, kColumns);
}

} // namespace vg
