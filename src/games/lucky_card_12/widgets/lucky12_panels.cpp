/*
 * Paints the bar above the game, with lobby period, greeting, balance and close controls, and the
 * strip of recent results. Both widgets read the view models afresh at each paint and keep no
 * copies. A repaint follows only when the values they hand to repaintWhenShownChanges differ, so
 * whatever is newly drawn from a model must be added there too. The bar does not leave the game
 * itself: it emits closeRequested and the owner acts on it.
 */
#include "games/lucky_card_12/widgets/lucky12_panels.h"

#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "shell/model/json_text.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace vg {

using card_paint::drawAsset;

namespace {

// Nothing for a value that is not a JSON integer, so the caller can tell a missing number from 0.
std::optional<int> intOf(const QJsonValue& v) {
    if (!isJsonInteger(v))
        return std::nullopt;
    return int(v.toInteger());
}

} // namespace

Lucky12ResultPictures picturesOf(const Lucky12Controller& controller, const lucky12::Result16& result) {
    return cardResultPictures(controller, result);
}

// All three sources may be null or vanish later; the text methods then fall back to a bare label,
// an empty name or a zero balance.
Lucky12Top::Lucky12Top(Lucky12Controller* controller, Lucky12ResultViewModel* results,
                       ProfileViewModel* profile, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results), m_profile(profile) {
    // It fills its rectangle with its colour before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    repaintWhenShownChanges(this, {controller, results, profile},
                            [this] { return std::tuple(lobbyText(), welcomeName(), balanceText()); });
}

// The first result is the newest, so the coming period is its number plus one: 41 gives "LOBBY :
// 42". With no results, or a period that is not an integer, only the label remains.
QString Lucky12Top::lobbyText() const {
    QString text = QStringLiteral("LOBBY :");
    if (m_results && !m_results->results().isEmpty())
        if (const auto period = intOf(m_results->results().first().periodNo))
            text += QStringLiteral(" %1").arg(*period + 1);
    return text;
}

QString Lucky12Top::welcomeName() const {
    return m_profile ? m_profile->userName() : QString();
}

QString Lucky12Top::balanceText() const {
    return QStringLiteral("POINTS BALANCE: ") +
           (m_profile ? m_profile->balance().twoDecimals() : QStringLiteral("0.00"));
}

// Starts where the lobby box ends, since paintEvent gives that box the same left margin and width.
// With a height of 50 the control is 30 square, 10 from the top.
QRect Lucky12Top::closeRect() const {
    const int s = int(height() * 0.6);
    return QRect(int(width() * 0.02 + 0.12 * screenWidth), (height() - s) / 2, s, s);
}

// Mirrors the left margin at the right edge: in a bar 1000 wide and 50 high it spans 950 to 980.
QRect Lucky12Top::secondCloseRect() const {
    const int s = int(height() * 0.6);
    return QRect(width() - int(width() * 0.02) - s, (height() - s) / 2, s, s);
}

void Lucky12Top::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt does not clear the background of an opaque-painting widget, so this fill has to cover the
    // whole rectangle or old pixels would remain.
    p.fillRect(rect(), QColor(0x3B, 0x1F, 0x12));
    const double h = height();
    const double pad = width() * 0.02;
    const QFont kalam = uiFont(QStringLiteral("kalam"), textSize(0.02, 8), 700);
    p.setFont(kalam);

    // 1: the lobby box and its close control.
    const QRectF lobby(pad, h * 0.15, 0.12 * screenWidth, h * 0.7);
    drawAsset(p, lobby, QStringLiteral("assets/lucky_new/lobby_button.png"));
    p.setPen(Qt::white);
    p.drawText(lobby, Qt::AlignCenter, lobbyText());
    drawAsset(p, closeRect(), QStringLiteral("assets/lucky_new/close_mirun_button.png"));

    // 2: the greeting.
    const QRectF welcome(width() * 0.3, h * 0.15, 0.2 * screenWidth, h * 0.7);
    drawAsset(p, welcome, QStringLiteral("assets/buttons/claim_white_button.png"));
    const QString greeting = QStringLiteral("Welcome ");
    // Measured in the font the text is drawn with, trailing space included, so the name starts
    // right where the greeting ends although the two are drawn in different colours.
    const double gw = QFontMetricsF(kalam).horizontalAdvance(greeting);
    p.setPen(QColor(0xFF, 0xC1, 0x07));
    p.drawText(welcome.adjusted(welcome.width() * 0.08, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, greeting);
    p.setPen(Qt::black);
    p.drawText(welcome.adjusted(welcome.width() * 0.08 + gw, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               welcomeName());

    // 3: the balance.
    const QRectF balance(width() * 0.58, h * 0.15, 0.22 * screenWidth, h * 0.7);
    drawAsset(p, balance, QStringLiteral("assets/buttons/lucky_price_button.png"));
    p.setPen(Qt::white);
    p.drawText(balance, Qt::AlignCenter, balanceText());

    // 4: minimize (does nothing) and close.
    const QRect close = secondCloseRect();
    // Placed one control width and half the margin to the left of close. It has no rectangle
    // method because no tap is tested against it.
    drawAsset(p, close.translated(-close.width() - int(pad / 2), 0),
              QStringLiteral("assets/icon/minimize_icon.png"));
    drawAsset(p, close, QStringLiteral("assets/lucky_12/close.png"));
}

// Uses the same rectangles as the painting, so the tap areas match the pictures. Both controls
// send the same signal.
void Lucky12Top::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (closeRect().contains(at) || secondCloseRect().contains(at))
        emit closeRequested();
}

Lucky12Result::Lucky12Result(Lucky12Controller* controller, Lucky12ResultViewModel* results, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results) {
    // Only the results are watched; the controller serves to look up the pictures, so its own
    // changes cause no repaint here.
    repaintWhenShownChanges(this, {results}, [this] { return shownCells(); });
    setFixedSize(int(0.45 * screenWidth), int(0.078 * screenWidth));
}

// Built through picturesOf, as the painting is, so the comparison covers just what the cells draw.
QList<Lucky12Result::ShownCell> Lucky12Result::shownCells() const {
    QList<ShownCell> cells;
    if (!m_results || !m_controller)
        return cells;
    for (const auto& row : m_results->results()) {
        const Lucky12ResultPictures pics = picturesOf(*m_controller, row);
        cells.append({pics.rank, pics.suit, pics.badge, pics.time});
    }
    return cells;
}

// Counts the result rows alone, even when the controller is gone and no cell gets drawn.
int Lucky12Result::cellCount() const {
    return m_results ? int(m_results->results().size()) : 0;
}

// The last argument caps the cell at the widget's height. On a screen 1000 wide that is the
// smaller of 90 and 78, so 78.
QRectF Lucky12Result::cellRect(int position) const {
    return card_paint::resultCellRect(position, cellCount(), width(), height(), 0.07 * screenWidth,
                                      0.04 * screenWidth, std::min(0.09 * screenWidth, double(height())));
}

void Lucky12Result::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawAsset(p, rect(), QStringLiteral("assets/lucky_16/h_bg.png"));
    if (!m_results || !m_controller)
        return;
    const auto& rows = m_results->results();
    const QFont timeFont = uiFont(QStringLiteral("roboto"), textSize(0.02, 8), 700);
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF cell = cellRect(i);
        const Lucky12ResultPictures pics = picturesOf(*m_controller, rows[i]);
        // The newest draw has a flat dark red cell; the older ones alternate, orange to yellow at
        // odd positions and red to orange at even ones.
        if (i == 0) {
            p.fillRect(cell, QColor(0x7A, 0x0C, 0x0C));
        } else {
            QLinearGradient g(cell.topLeft(), cell.bottomLeft());
            g.setColorAt(0, i % 2 ? QColor(0xFF, 0x8F, 0x00) : QColor(0xD3, 0x2F, 0x2F));
            g.setColorAt(1, i % 2 ? QColor(0xFF, 0xEB, 0x3B) : QColor(0xFF, 0x8F, 0x00));
            p.fillRect(cell, g);
        }
        // Heights are shared out from the cell. At 78 high, the time takes 17.16 and a badge
        // 14.04, leaving 42.8 for the art; without a badge the art grows to 56.84. The 4 taken off
        // is 2 above the art and 2 above the time.
        const double textH = cell.height() * 0.22;
        const double badgeH = pics.badge ? cell.height() * 0.18 : 0;
        const QRectF art(cell.x(), cell.y() + 2, cell.width(), cell.height() - textH - badgeH - 4);
        // A new draw's pictures come off the UI thread, a frame or two after its row.
        if (i == 0) {
            // The newest draw shows rank and suit side by side, each in half the width; older ones
            // stack them, each in half the height.
            pictures::drawWhenPrepared(p, QRectF(art.x(), art.y(), art.width() / 2, art.height()), pics.rank);
            pictures::drawWhenPrepared(p, QRectF(art.center().x(), art.y(), art.width() / 2, art.height()),
                                       pics.suit);
        } else {
            pictures::drawWhenPrepared(p, QRectF(art.x(), art.y(), art.width(), art.height() / 2), pics.rank);
            pictures::drawWhenPrepared(p, QRectF(art.x(), art.center().y(), art.width(), art.height() / 2),
                                       pics.suit);
        }
        // Directly under the art, centred and twice as wide as high. The optional must be tested
        // before it is read.
        if (pics.badge)
            pictures::drawWhenPrepared(
                p, QRectF(cell.center().x() - badgeH, art.bottom(), 2 * badgeH, badgeH), *pics.badge);
        // Drawn in the strip kept free at the bottom, light green on the dark newest cell and dark
        // green on the brighter ones.
        p.setFont(timeFont);
        p.setPen(i == 0 ? QColor(0xB9, 0xF6, 0xCA) : QColor(0x1B, 0x5E, 0x20));
        p.drawText(QRectF(cell.x(), cell.bottom() - textH, cell.width(), textH), Qt::AlignCenter, pics.time);
    }
}

} // namespace vg
