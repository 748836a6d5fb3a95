/*
 * Draws the board, the strip of recent results, the chip selector and the countdown, and turns
 * taps into controller calls. The widgets hold no bets or draws: they read the controller and the
 * result view model whenever they paint, and repaint when the values they show change. Geometry
 * comes from the screen metrics through small rectangle methods, which painting, picture requests
 * and tap tests share, so a change there moves all three together. relayout() sets the fixed sizes
 * and has to run again when the metrics change.
 */
#include "games/lucky_card_16/widgets/lucky16_panels.h"

#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_paint.h"
#include "games/lucky_card_12/widgets/lucky12_timer.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "shell/widgets/circular_percent_indicator.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vg {

using lucky16::CellContent;

namespace {

// The board is a grid of four rows of four cards, with one header for each row and each column.
constexpr int kCards = 16;
constexpr int kLines = 4;
const QString kPlay = QStringLiteral("Play");
const QString kBetInfo = QStringLiteral("assets/lucky_16/l_bet_info.png");
const QString kStripBackground = QStringLiteral("assets/lucky_16/h_bg.png");
const QString kStripItem = QStringLiteral("assets/lucky_16/ee.png");

// The total placed on line `index` of a header's totals; none when it holds no chip.
std::optional<qint64> totalOf(const QList<JsonMap>& totals, int index) {
    for (const JsonMap& t : totals)
        if (t.value(QStringLiteral("index")).json().toInteger() == index)
            return t.value(QStringLiteral("amount")).json().toInteger();
    return std::nullopt;
}

// Bets are matched by the card's id, not by its cell, and the first match counts. None means that
// the card carries no bet.
std::optional<qint64> cardBetOf(const QList<JsonMap>& bets, int id) {
    for (const JsonMap& b : bets)
        if (b.value(QStringLiteral("game_id")).json().toInteger() == id)
            return b.value(QStringLiteral("amount")).json().toInteger();
    return std::nullopt;
}

// A chip disc with its amount written over it in `size` px.
void drawChip(QPainter& p, const QRectF& circle, qint64 amount, double size) {
    // The amount is limited to the int range before the cast, so a huge total shows as the largest
    // int instead of wrapping round.
    card_paint::drawStakeChip(p, circle, int(std::clamp<qint64>(amount, INT_MIN, INT_MAX)), size);
}

// A word over a picture: white, bold, with a dark edge so it reads on light and dark alike.
void drawWord(QPainter& p, const QRectF& box, const QString& text, double size, Qt::Alignment align) {
    p.setFont(uiFont(QStringLiteral("roboto"), size, 700));
    p.setPen(QColor(0, 0, 0, 200));
    // The edge is made of four dark copies shifted by one pixel; the white text has to come last
    // to lie on top of them.
    for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        p.drawText(box.translated(d), align, text);
    p.setPen(Qt::white);
    p.drawText(box, align, text);
}

} // namespace

namespace lucky16 {

CardResultPictures resultPictures(const Lucky16Controller& controller, const Result16& result) {
    // The values as the shared picture rule reads them; the strip shows no time.
    struct Values {
        QJsonValue cardIndex, colorIndex, jackpot;
        std::optional<QString> time;
    };
    // The local struct gives the shared rule the member names it reads, with the time left empty.
    return cardResultPictures(controller,
                              Values{result.cardIndex, result.colorIndex, result.jackpot, std::nullopt});
}

// Rank and suit pictures are fitted into the box exactly as drawFittedWhenPrepared() fits them, so
// the size requested is the size painted. Badges fill their box unfitted, as the strip draws them.
QList<PictureRequest> resultPictureRequests(const Lucky16Controller& controller, QSizeF cardBox,
                                            QSizeF badgeBox, qreal dpr) {
    QList<PictureRequest> wanted;
    const QRectF box(QPointF(0, 0), cardBox);
    for (const QStringList* table : {&controller.rankImages(), &controller.suitImages()})
        for (const QString& path : *table)
            wanted.append({path, pictures::deviceSize(pictures::fitted(box, path).size(), dpr)});
    for (const JackpotModel& j : controller.jackpots())
        wanted.append({j.image, pictures::deviceSize(badgeBox, dpr)});
    return wanted;
}

QList<PictureRequest> stakeChipRequests(double side, qreal dpr) {
    QList<PictureRequest> wanted;
    // A stake amount missing from this list gets no request here, so the list has to keep step
    // with the stakes that can be placed.
    for (const int amount : {5, 10, 20, 50, 100, 500})
        wanted.append({getBoxDecoration(amount), pictures::deviceSize(QSizeF(side, side), dpr)});
    return wanted;
}

void drawFittedWhenPrepared(QPainter& p, const QRectF& where, const QString& path) {
    pictures::drawWhenPrepared(p, pictures::fitted(where, path), path);
}

} // namespace lucky16

// ---- board ----

Lucky16Board::Lucky16Board(Lucky16Controller* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("lucky16Board"));
    // The lambda gathers what the 16 cards and 8 headers show, so a controller change that alters
    // none of it need not repaint the board.
    if (controller)
        repaintWhenShownChanges(this, controller, [this] {
            QList<CellContent> all;
            for (int i = 0; i < kCards; ++i)
                all << cardContent(i);
            for (int i = 0; i < kLines; ++i)
                all << rankContent(i) << suitContent(i);
            return all;
        });
    relayout();
}

double Lucky16Board::cardChipTextSize(qint64 amount) {
    // Three or more characters take the smaller size: 50 is written at 11 and 100 at 9.
    return QString::number(amount).size() > 2 ? 9 : 11;
}

double Lucky16Board::headerChipTextSize(const QString& text) {
    // Up to five characters are written at 8, so 10000 keeps that size and 100000 drops to 7.
    return text.size() > 5 ? 7 : 8;
}

// A bet on the card comes first and shows as a chip. Without one, the cell is empty while
// bettingTime() holds and reads "Play" otherwise. A cell outside the controller's cards gives
// empty content.
CellContent Lucky16Board::cardContent(int cell) const {
    const Lucky16Controller* c = m_controller;
    if (!c || cell < 0 || cell >= c->cards().size())
        return {};
    if (const auto amount = cardBetOf(c->betList(), c->cards().at(cell).id))
        return {amount, QString::number(*amount), cardChipTextSize(*amount)};
    if (c->bettingTime())
        return {};
    return {std::nullopt, kPlay, textSize(0.018, 10)};
}

CellContent Lucky16Board::rankContent(int row) const {
    const Lucky16Controller* c = m_controller;
    if (!c)
        return {};
    // A row total takes the place of the word, in the same order of cases as for a card.
    if (const auto amount = totalOf(c->rowTotals(), row)) {
        const QString text = QString::number(*amount);
        return {amount, text, headerChipTextSize(text)};
    }
    if (c->bettingTime())
        return {};
    return {std::nullopt, kPlay, textSize(0.018, 10)};
}

// Unlike a card or a rank header, a column without a total keeps its letter whether or not
// bettingTime() holds.
CellContent Lucky16Board::suitContent(int column) const {
    const Lucky16Controller* c = m_controller;
    if (!c || column < 0 || column >= kLines)
        return {};
    if (const auto amount = totalOf(c->columnTotals(), column)) {
        const QString text = QString::number(*amount);
        return {amount, text, headerChipTextSize(text)};
    }
    static const QString letters[kLines] = {"H", "S", "D", "C"};
    return {std::nullopt, letters[column], textSize(0.025, 12)};
}

void Lucky16Board::relayout() {
    const double w = screenWidth;
    // The width adds up the grid, a gap and the side panel, and the height adds the header band to
    // four card rows. A screen of 1000 by 600 gives 430 by 281, rounded up so that nothing is cut
    // off. These fractions have to match those in gridRect() and panelRect().
    setFixedSize(int(std::ceil(0.3 * w + 0.01 * w + 0.12 * w)),
                 int(std::ceil(0.11 * screenHeight + 4 * (0.3 * w / 4) / 1.4)));
    update();
}

QRectF Lucky16Board::gridRect() const {
    const double w = 0.3 * screenWidth;
    // Each card cell is 1.4 times as wide as it is high; at a screen width of 1000 that is 75 by
    // about 53.6.
    return QRectF(0, 0.11 * screenHeight, w, 4 * (w / 4) / 1.4);
}

// Cells count from left to right and then down, so cell 6 lies in column 2 of row 1, both from 0.
// An index outside the grid gives an empty rectangle.
QRectF Lucky16Board::cardRect(int cell) const {
    if (cell < 0 || cell >= kCards)
        return {};
    const QRectF grid = gridRect();
    const double cw = grid.width() / 4, ch = grid.height() / 4;
    // A hair of space between the cards.
    return QRectF(grid.left() + (cell % 4) * cw, grid.top() + (cell / 4) * ch, cw, ch)
        .adjusted(1.5, 1.5, -1.5, -1.5);
}

QRectF Lucky16Board::suitRect(int column) const {
    if (column < 0 || column >= kLines)
        return {};
    const QRectF grid = gridRect();
    const double cw = grid.width() / 4, hw = 0.06 * screenWidth;
    // The header is centred over its column: at a screen width of 1000 the column is 75 wide and
    // the header 60, which leaves 7.5 on either side.
    return QRectF(grid.left() + column * cw + (cw - hw) / 2, 0, hw, 0.11 * screenHeight);
}

QRectF Lucky16Board::panelRect() const {
    // Starts at 0.31 of the width, just past the grid and its gap, and ends at 0.43, the board's
    // right edge.
    return QRectF(0.31 * screenWidth, 0, 0.12 * screenWidth, 0.11 * screenHeight);
}

QRectF Lucky16Board::rankRect(int row) const {
    if (row < 0 || row >= kLines)
        return {};
    const QRectF grid = gridRect(), panel = panelRect();
    const double hw = 0.07 * screenWidth, hh = (screenWidth >= 850 ? 0.08 : 0.1) * screenHeight;
    const double rowH = grid.height() / 4;
    const double cy = grid.top() + (row + 0.5) * rowH;
    // The height is capped at one card row so that neighbouring headers cannot overlap. On a
    // screen of 800 by 600 the wanted 60 shrinks to about 42.9; at 1000 by 600 the wanted 48 fits.
    return QRectF(panel.center().x() - hw / 2, cy - std::min(hh, rowH) / 2, hw, std::min(hh, rowH));
}

// Asks for each picture at the size of the rectangle that paintEvent() draws it into, in device
// pixels. The card and header lists may be shorter than the grid, hence the bounds tests.
QList<PictureRequest> Lucky16Board::pictureRequests() const {
    const Lucky16Controller* c = m_controller;
    if (!c)
        return {};
    const qreal dpr = devicePixelRatioF();
    QList<PictureRequest> wanted;
    auto at = [&](const QString& path, const QRectF& r) {
        wanted.append({path, pictures::deviceSize(r.size(), dpr)});
    };
    for (int i = 0; i < kCards && i < c->cards().size(); ++i)
        at(c->cards().at(i).image, cardRect(i));
    at(kBetInfo, panelRect());
    for (int i = 0; i < kLines; ++i) {
        if (i < c->columnHeaderImages().size())
            at(c->columnHeaderImages().at(i), suitRect(i));
        if (i < c->rowHeaderImages().size())
            at(c->rowHeaderImages().at(i), rankRect(i));
    }
    // Any stake may come to lie on a card or a header.
    const double disc = chipDisc();
    // Stakes are requested in two sizes because a disc on a card can be smaller than one on a
    // header.
    wanted += lucky16::stakeChipRequests(cardChipDisc(), dpr);
    wanted += lucky16::stakeChipRequests(disc, dpr);
    return wanted;
}

double Lucky16Board::chipDisc() {
    return 0.052 * screenHeight;
}

double Lucky16Board::cardChipDisc() const {
    // Limited to 60 % of the card's height: on a screen of 1000 by 600 the card is about 50.6
    // high, so its disc is about 30.3 and not 31.2.
    return std::min(chipDisc(), cardRect(0).height() * 0.6);
}

void Lucky16Board::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const Lucky16Controller* c = m_controller;
    if (!c)
        return;
    const double disc = chipDisc();
    auto centredChip = [&](const QRectF& box, const CellContent& content) {
        const QRectF circle(box.center().x() - disc / 2, box.center().y() - disc / 2, disc, disc);
        // Dereferences the chip amount, so call it only for content that has one.
        drawChip(p, circle, *content.chip, content.textSize);
    };
    for (int i = 0; i < kCards && i < c->cards().size(); ++i) {
        const QRectF r = cardRect(i);
        pictures::drawWhenPrepared(p, r, c->cards().at(i).image);
        const CellContent content = cardContent(i);
        if (content.chip) {
            const double d = cardChipDisc();
            // On a card the disc sits 2 px above the bottom edge instead of in the middle, which
            // leaves the upper part of the picture visible.
            const QRectF circle(r.center().x() - d / 2, r.bottom() - d - 2, d, d);
            drawChip(p, circle, *content.chip, content.textSize);
        } else if (!content.text.isEmpty()) {
            drawWord(p, r.adjusted(0, 0, 0, -3), content.text, content.textSize,
                     Qt::AlignHCenter | Qt::AlignBottom);
        }
    }
    pictures::drawWhenPrepared(p, panelRect(), kBetInfo);
    for (int i = 0; i < kLines; ++i) {
        if (i < c->columnHeaderImages().size())
            pictures::drawWhenPrepared(p, suitRect(i), c->columnHeaderImages().at(i));
        if (i < c->rowHeaderImages().size())
            pictures::drawWhenPrepared(p, rankRect(i), c->rowHeaderImages().at(i));
        // Chips and words are drawn after the header pictures and the panel so that they lie on
        // top.
        const std::pair<QRectF, CellContent> headers[2] = {{suitRect(i), suitContent(i)},
                                                           {rankRect(i), rankContent(i)}};
        for (const auto& [box, content] : headers) {
            if (content.chip)
                centredChip(box, content);
            else if (!content.text.isEmpty())
                drawWord(p, box, content.text, content.textSize, Qt::AlignCenter);
        }
    }
}

// Called before a tap is passed on. With no bets left, a resetOne flag that is still set is
// cleared first, so the controller handles the tap with it off; while bets remain, the flag stays
// as it is.
void Lucky16Board::switchRemoveModeOff() const {
    if (m_controller && m_controller->betList().isEmpty() && m_controller->resetOne())
        m_controller->setResetOne(false);
}

void Lucky16Board::mouseReleaseEvent(QMouseEvent* e) {
    Lucky16Controller* c = m_controller;
    if (!c || e->button() != Qt::LeftButton)
        return;
    const QPointF at = e->position();
    // The bets go through the page the board stands on.
    QWidget* host = parentWidget();
    // Walks up to the nearest enclosing Page; without one, the board itself serves as the context.
    while (host && !qobject_cast<Page*>(host))
        host = host->parentWidget();
    const PageContext context(host ? host : this);
    // Cards are tested before headers and the first hit returns, so one release places at most one
    // bet. The rectangles are the painted ones, so the 3 px gaps between cards take no tap.
    for (int i = 0; i < kCards && i < c->cards().size(); ++i)
        if (cardRect(i).contains(at)) {
            switchRemoveModeOff();
            c->luckyAddBet(c->cards().at(i).id, c->chipAmount(), i, context);
            return;
        }
    for (int i = 0; i < kLines; ++i) {
        if (rankRect(i).contains(at)) {
            switchRemoveModeOff();
            c->addRowBet(context, i);
            return;
        }
        if (suitRect(i).contains(at)) {
            switchRemoveModeOff();
            c->addColumnBet(context, i);
            return;
        }
    }
}

// ---- result strip ----

Lucky16Result::Lucky16Result(Lucky16Controller* controller, Lucky16ResultViewModel* results, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results) {
    setObjectName(QStringLiteral("lucky16Result"));
    // Compares the pictures shown, so it listens to both sources: new draws come from the results,
    // and the picture tables from the controller.
    repaintWhenShownChanges(this, {controller, results}, [this] {
        QList<QStringList> shown;
        for (int i = 0; i < itemCount(); ++i)
            shown << itemPictures(i);
        return shown;
    });
    relayout();
}

// Zero when either source is missing; itemPictures() relies on this before it dereferences both.
int Lucky16Result::itemCount() const {
    return m_results && m_controller ? int(m_results->results().size()) : 0;
}

QStringList Lucky16Result::itemPictures(int position) const {
    if (position < 0 || position >= itemCount())
        return {};
    const CardResultPictures pics = lucky16::resultPictures(*m_controller, m_results->results().at(position));
    // A valid position gives three entries in the order rank, suit, badge, with an empty string
    // for no badge. paintEvent() indexes them by that order.
    return {pics.rank, pics.suit, pics.badge.value_or(QString())};
}

QRectF Lucky16Result::itemRect(int position) const {
    return cellRect(position, itemCount());
}

// The count is a parameter so that pictureRequests() can ask for cell sizes before there are any
// results.
QRectF Lucky16Result::cellRect(int position, int count) const {
    return card_paint::resultCellRect(position, count, width(), height(), 0.06 * screenWidth,
                                      0.025 * screenWidth, 0.12 * screenHeight);
}

void Lucky16Result::relayout() {
    setFixedSize(int(std::lround(0.32 * screenWidth)), int(std::lround(0.14 * screenHeight)));
    update();
}

QList<PictureRequest> Lucky16Result::pictureRequests() const {
    if (!m_controller)
        return {};
    const qreal dpr = devicePixelRatioF();
    QList<PictureRequest> wanted{{kStripBackground, pictures::deviceSize(QSizeF(size()), dpr)}};
    // The latest item is wide, the others narrow.
    for (const int position : {0, 1})
        wanted.append({kStripItem, pictures::deviceSize(cellRect(position, 2).size(), dpr)});
    wanted += lucky16::resultPictureRequests(*m_controller, pictureBox(), QSizeF(badgeSide, badgeSide), dpr);
    return wanted;
}

QSizeF Lucky16Result::pictureBox() {
    return {0.02 * screenWidth, 0.04 * screenHeight};
}

void Lucky16Result::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    pictures::drawWhenPrepared(p, rect(), kStripBackground);
    // Set after the background so that an item reaching past the edge is cut off there.
    p.setClipRect(rect());
    const double iw = pictureBox().width(), ih = pictureBox().height();
    for (int i = 0; i < itemCount(); ++i) {
        const QRectF item = itemRect(i);
        // Items beginning past the right edge would not be seen, so painting stops at the first
        // one.
        if (item.left() >= width())
            break;
        pictures::drawWhenPrepared(p, item, kStripItem);
        const QStringList pics = itemPictures(i);
        const QPointF c = item.center();
        // The latest draw has rank and suit side by side, meeting at the item's centre; the others
        // have the rank above the centre and the suit below it.
        if (i == 0) {
            if (!pics[0].isEmpty())
                lucky16::drawFittedWhenPrepared(p, QRectF(c.x() - iw, c.y() - ih / 2, iw, ih), pics[0]);
            if (!pics[1].isEmpty())
                lucky16::drawFittedWhenPrepared(p, QRectF(c.x(), c.y() - ih / 2, iw, ih), pics[1]);
        } else {
            if (!pics[0].isEmpty())
                lucky16::drawFittedWhenPrepared(p, QRectF(c.x() - iw / 2, c.y() - ih, iw, ih), pics[0]);
            if (!pics[1].isEmpty())
                lucky16::drawFittedWhenPrepared(p, QRectF(c.x() - iw / 2, c.y(), iw, ih), pics[1]);
        }
        // The badge is centred across the item and its lower edge hangs 10 px below the item's.
        if (!pics[2].isEmpty())
            pictures::drawWhenPrepared(
                p, QRectF(c.x() - badgeSide / 2, item.bottom() + 10 - badgeSide, badgeSide, badgeSide),
                pics[2]);
    }
}

// ---- chip selector ----

Lucky16CoinList::Lucky16CoinList(Lucky16Controller* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("lucky16CoinList"));
    if (controller)
        repaintWhenShownChanges(this, controller,
                                [this] { return m_controller ? m_controller->selectedChipIndex() : -1; });
    relayout();
}

void Lucky16CoinList::relayout() {
    setFixedSize(int(std::lround(0.356 * screenWidth)), int(std::lround(0.12 * screenHeight)));
    update();
}

QRectF Lucky16CoinList::chipRect(int index) const {
    const int n = m_controller ? int(m_controller->chips().size()) : 0;
    if (index < 0 || index >= n)
        return {};
    const double d = 0.08 * screenHeight;
    // The space left over is split into equal gaps, one before each chip and one after the last.
    // Six chips of 48 in a width of 356 leave 68, so each gap is about 9.7 and chip 1 starts at
    // about 67.4. Chips too wide for the row get no gap and run past the right edge.
    const double gap = std::max(0.0, (width() - n * d) / (n + 1));
    return QRectF(gap + index * (d + gap), (height() - d) / 2, d, d);
}

QList<PictureRequest> Lucky16CoinList::pictureRequests() const {
    QList<PictureRequest> wanted;
    if (!m_controller)
        return wanted;
    for (int i = 0; i < m_controller->chips().size(); ++i)
        wanted.append({getBoxDecoration(m_controller->chips().at(i).value),
                       pictures::deviceSize(chipRect(i).size(), devicePixelRatioF())});
    return wanted;
}

void Lucky16CoinList::paintEvent(QPaintEvent*) {
    if (!m_controller)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto& chips = m_controller->chips();
    for (int i = 0; i < chips.size(); ++i) {
        const QRectF r = chipRect(i);
        card_paint::drawStakeChip(p, r, chips.at(i).value, textSize(0.025, 11));
        if (i == m_controller->selectedChipIndex()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0xFF, 0xEB, 0x3B), 3));
            // Half the 3 px pen is 1.5, so growing the circle by 1.5 puts the ring's inner edge on
            // the chip's rim and leaves its face uncovered.
            p.drawEllipse(r.adjusted(-1.5, -1.5, 1.5, 1.5));
        }
    }
}

void Lucky16CoinList::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_controller || e->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_controller->chips().size(); ++i)
        if (chipRect(i).contains(e->position())) {
            m_controller->selectIndex(i, m_controller->chips().at(i).value);
            return;
        }
}

// ---- countdown ----

namespace {

// The dark disc with the seconds, over the ring.
class TimerDigits : public QWidget {
public:
    explicit TimerDigits(Lucky16Timer* timer) : QWidget(timer), m_timer(timer) {
        // Taps pass through to the timer beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double d = 0.16 * screenHeight;
        const QRectF disc(QRectF(rect()).center() - QPointF(d / 2, d / 2), QSizeF(d, d));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x12, 0x12, 0x16));
        p.drawEllipse(disc);
        p.setFont(uiFont(QStringLiteral("digital"), 0.09 * screenHeight, 700));
        // Green while betting is open, red in any other status.
        p.setPen(m_timer->betting() ? QColor::fromRgba(0xFF02FF03) : QColor(Qt::red));
        p.drawText(disc, Qt::AlignCenter, m_timer->digits());
    }

private:
    Lucky16Timer* m_timer;
};

} // namespace

Lucky16Timer::Lucky16Timer(Lucky16Controller* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    setObjectName(QStringLiteral("lucky16Timer"));
    // Has to exist before relayout() runs, since that sizes and raises it.
    m_digits = new TimerDigits(this);
    if (m_controller) {
        // The ring and the digits are updated separately: refresh() sets the ring's share, and the
        // digits repaint when their text or colour changes.
        connect(m_controller, &Observable::changed, this, &Lucky16Timer::refresh);
        repaintWhenShownChanges(m_digits, m_controller.data(),
                                [this] { return std::pair(digits(), betting()); });
    }
    relayout();
}

double Lucky16Timer::percentFor(int timerStatus, int timerBetTime) {
    if (timerStatus != 1)
        return 0;
    // A tick outside the phase's 180 .. 0 would push the ring out of its range.
    return std::clamp((180.0 - timerBetTime) / 180.0, 0.0, 1.0);
}

QString Lucky16Timer::digitsFor(int timerStatus, int timerBetTime) {
    return Lucky12Timer::digitsFor(timerStatus, timerBetTime); // the same two digits
}

QString Lucky16Timer::digits() const {
    // Reads "00" without a controller, so the disc is not left blank.
    return m_controller ? digitsFor(m_controller->timerStatus(), m_controller->timerBetTime())
                        : QStringLiteral("00");
}

bool Lucky16Timer::betting() const {
    return m_controller && m_controller->timerStatus() == 1;
}

double Lucky16Timer::percent() const {
    return m_controller ? percentFor(m_controller->timerStatus(), m_controller->timerBetTime()) : 0;
}

void Lucky16Timer::relayout() {
    const double radius = 0.06 * screenWidth;
    // The radius is set when the ring is made, so a changed one needs a new ring. An unchanged
    // radius keeps the existing ring and its current share.
    if (!m_ring || m_ring->radius() != radius) {
        delete m_ring;
        m_ring = new CircularPercentIndicator(percent(), radius, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m_ring->show();
    }
    // The larger of ring and disc sets the side, so neither is cut off.
    const int side = std::max(m_ring->width(), int(std::ceil(0.16 * screenHeight)));
    setFixedSize(side, side);
    m_ring->move((side - m_ring->width()) / 2, (side - m_ring->height()) / 2);
    m_digits->setGeometry(rect());
    // A newly made ring is stacked above its older siblings and would otherwise cover the digits.
    m_digits->raise();
}

// Relies on the ring that relayout() makes at the end of the constructor, before any change can
// arrive.
void Lucky16Timer::refresh() {
    m_ring->setPercent(percent()); // repaints only when the share changed
}

} // namespace vg
