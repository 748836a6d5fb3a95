/*
 * Paints the game's top bar and turns a click on either of its crosses into a request to close.
 * The texts are worked out from the results and the profile whenever they are needed, and a change
 * in them brings a repaint. Painting and hit testing take their rectangles from the same
 * functions, so a control moved there keeps its picture and its click area together. Positions
 * follow the bar's own width, while several sizes follow the screen.
 */
#include "games/lucky_card_new/widgets/lucky12_new_top.h"

#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>

#include <cmath>

namespace vg {

using lucky_new::drawAsset;

namespace {
const QColor kGold(0xFF, 0xC1, 0x07);
}

Lucky12NewTop::Lucky12NewTop(LuckyCardNewController* controller, Lucky12NewResultViewModel* results,
                             ProfileViewModel* profile, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results), m_profile(profile) {
    // It fills its rectangle with its colour before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The three texts that can change are compared as one value; the lobby caption is fixed and
    // left out.
    repaintWhenShownChanges(this, {results, profile},
                            [this] { return std::tuple(periodText(), userName(), balanceText()); });
    relayout();
}

void Lucky12NewTop::relayout() {
    // A screen 1080 high gives 70.2, rounded to 70 pixels.
    setFixedHeight(int(std::lround(0.065 * screenHeight)));
}

QString Lucky12NewTop::lobbyText() const {
    return QStringLiteral("LOBBY :");
}

QString Lucky12NewTop::periodText() const {
    if (!m_results)
        return {};
    // Derived from the loaded rows; when they yield no next number the line stays blank.
    const auto next = lucky_new::nextPeriodNo(m_results->results());
    return next ? QString::number(*next) : QString();
}

QString Lucky12NewTop::userName() const {
    return m_profile ? m_profile->userName() : QString();
}

QString Lucky12NewTop::balanceText() const {
    // Two decimals at all times: 1234.5 shows as "1234.50", and a missing profile shows zero in
    // the same form.
    return m_profile ? QString::number(m_profile->balance().toDouble(), 'f', 2) : QStringLiteral("0.00");
}

// Four groups spread across the width.
QRectF Lucky12NewTop::lobbyRect() const {
    const double h = height();
    return QRectF(0.01 * width(), h * 0.1, 0.10 * screenWidth, h * 0.8);
}

QRectF Lucky12NewTop::lobbyCloseRect() const {
    const QRectF lobby = lobbyRect();
    const double s = height() * 0.7;
    return QRectF(lobby.right() + 0.005 * width(), (height() - s) / 2, s, s);
}

QRectF Lucky12NewTop::welcomeRect() const {
    const double h = height();
    const double w = 0.22 * screenWidth;
    // Centred at 36 % of the bar: with bar and screen both 1000 wide, the group is 220 wide and
    // runs from 250 to 470.
    return QRectF(width() * 0.36 - w / 2, h * 0.15, w, h * 0.7);
}

QRectF Lucky12NewTop::balanceRect() const {
    // At the height relayout sets, the screen share is the smaller one (37.8 against 63 pixels on
    // a screen 1080 high); the other limit keeps the box inside a lower bar.
    const double w = 0.15 * screenWidth, h = std::min(0.035 * screenHeight, height() * 0.9);
    return QRectF(width() * 0.66 - w / 2, (height() - h) / 2, w, h);
}

QRectF Lucky12NewTop::closeRect() const {
    const double s = height() * 0.6;
    return QRectF(width() - 0.01 * width() - s, (height() - s) / 2, s, s);
}

QRectF Lucky12NewTop::minimizeRect() const {
    const QRectF close = closeRect();
    // Placed from the close control, one control width and a gap to its left: in a bar 1000 wide
    // and 70 high, close starts at 948 and this at 898.
    return close.translated(-close.width() - 0.008 * width(), 0);
}

void Lucky12NewTop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt does not clear the background of an opaque widget, so without this fill old pixels could
    // show wherever the image is see-through.
    p.fillRect(rect(), QColor(0x3B, 0x1F, 0x12));
    drawAsset(p, rect(), QStringLiteral("assets/lucky_new/top_bg.png"));
    const QString kalam = QStringLiteral("kalam");

    // 1: the lobby box, one line each, and its close control.
    const QRectF lobby = lobbyRect();
    drawAsset(p, lobby, QStringLiteral("assets/lucky_new/lobby_button.png"));
    p.setFont(uiFont(kalam, 0.008 * screenWidth, 700));
    p.setPen(Qt::white);
    // Bottom-aligned in the upper half, with the period top-aligned in the lower half, so the two
    // lines meet at the middle of the box.
    p.drawText(QRectF(lobby.x(), lobby.y(), lobby.width(), lobby.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
               lobbyText());
    p.drawText(QRectF(lobby.x(), lobby.center().y(), lobby.width(), lobby.height() / 2),
               Qt::AlignHCenter | Qt::AlignTop, periodText());
    drawAsset(p, lobbyCloseRect(), QStringLiteral("assets/lucky_new/close_mirun_button.png"));

    // 2: the greeting and the user name on its white button.
    const QFont greetingFont = uiFont(kalam, textSize(0.02, 8), 900);
    p.setFont(greetingFont);
    const QString welcome = QStringLiteral("Welcome ");
    const QRectF name = welcomeRect();
    // The greeting is measured first, as the name's button takes whatever width it leaves.
    const double gw = QFontMetricsF(greetingFont).horizontalAdvance(welcome);
    const QRectF nameBox(name.x() + gw, name.y(), name.width() - gw, name.height());
    p.setPen(kGold);
    p.drawText(QRectF(name.x(), name.y(), gw, name.height()), Qt::AlignVCenter | Qt::AlignLeft, welcome);
    drawAsset(p, nameBox, QStringLiteral("assets/buttons/claim_white_button.png"));
    p.setPen(Qt::black);
    // A name wider than 90 % of the button is cut with an ellipsis, which keeps it off the
    // button's edges.
    p.drawText(nameBox, Qt::AlignCenter | Qt::TextSingleLine,
               QFontMetricsF(greetingFont).elidedText(userName(), Qt::ElideRight, nameBox.width() * 0.9));

    // 3: the balance.
    const QRectF balance = balanceRect();
    drawAsset(p, balance, QStringLiteral("assets/buttons/lucky_price_button.png"));
    const QFont label = uiFont(kalam, 0.008 * screenWidth, 900);
    const QFont amount = uiFont(kalam, textSize(0.02, 8), 900);
    const QString caption = QStringLiteral("POINTS BALANCE:");
    // The trailing space is measured but not drawn; it makes the gap before the amount.
    const double lw = QFontMetricsF(label).horizontalAdvance(caption + QLatin1Char(' '));
    const double aw = QFontMetricsF(amount).horizontalAdvance(balanceText());
    // Caption and amount are centred as one line: widths of 80 and 40 around 500 start the caption
    // at 440 and the amount at 520.
    const double left = balance.center().x() - (lw + aw) / 2;
    p.setFont(label);
    p.setPen(Qt::white);
    p.drawText(QRectF(left, balance.y(), lw, balance.height()), Qt::AlignVCenter | Qt::AlignLeft, caption);
    p.setFont(amount);
    p.setPen(Qt::black);
    // The 2 spare pixels leave room for a last digit that reaches slightly past its measured
    // advance.
    p.drawText(QRectF(left + lw, balance.y(), aw + 2, balance.height()), Qt::AlignVCenter | Qt::AlignLeft,
               balanceText());

    // 4: minimize (does nothing) and close.
    drawAsset(p, minimizeRect(), QStringLiteral("assets/icon/minimize_icon.png"));
    drawAsset(p, closeRect(), QStringLiteral("assets/lucky_12/close.png"));
}

void Lucky12NewTop::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    // Both crosses send the same signal, and nothing is closed here: that is left to whoever is
    // connected to it.
    if (lobbyCloseRect().contains(at) || closeRect().contains(at))
        emit closeRequested();
}

} // namespace vg
