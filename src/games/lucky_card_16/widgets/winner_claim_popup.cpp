/*
 * Shows the answer to a ticket claim in a dialog: the ticket's details for a win, or a title and
 * one line for no win or an error. open is the way in; it adds the winning card's picture from the
 * registered controller before the navigator shows the panel. The constructor sorts the answer
 * into a Kind once, and the texts, the layout and the painting branch on it. The Ok button is
 * painted rather than a widget, so okRect serves both the painting and the mouse test, and a
 * release inside it closes the route.
 */
#include "games/lucky_card_16/widgets/winner_claim_popup.h"

#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "shell/model/json_text.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vg {

namespace {

const QColor kPanel(61, 61, 60);
const QColor kBlue(0x21, 0x96, 0xF3);
const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kOrangeAccent(0xFF, 0xAB, 0x40);
const QColor kOrange(0xFF, 0x98, 0x00);

// Missing data, or data that is not an object, gives an empty object, so later reads find
// undefined values instead of failing.
QJsonObject dataOf(const QJsonObject& answer) {
    return answer.value(QStringLiteral("data")).toObject();
}

// A value the panel shows as text; nothing for one that is missing.
QString shown(const QJsonValue& v) {
    // A missing key reads as undefined and an explicit null as null, so both are tested.
    return v.isUndefined() || v.isNull() ? QString() : jsonTextForm(v);
}

} // namespace

// The amount is tested before success: an answer with success true and a win_amount of 0 is NoWin,
// while one with 50 is Won. An amount sent as the text "0" is not a number and falls through to
// the success test.
WinnerClaimPopup::Kind WinnerClaimPopup::kindOf(const QJsonObject& answer) {
    const QJsonValue win = dataOf(answer).value(QStringLiteral("win_amount"));
    if (win.isDouble() && win.toDouble() == 0)
        return Kind::NoWin;
    // Matches only the JSON value true; a 1 or the text "true" ends as Error.
    if (answer.value(QStringLiteral("success")) == QJsonValue(true))
        return Kind::Won;
    return Kind::Error;
}

// The kind is read from m_answer, not from the moved-from parameter, so m_answer must stay
// declared before m_kind.
WinnerClaimPopup::WinnerClaimPopup(QJsonObject answer, QWidget* parent)
    : QWidget(parent), m_answer(std::move(answer)), m_kind(kindOf(m_answer)) {
    setObjectName(QStringLiteral("winnerClaimPopup"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    relayout();
}

// Returns nullptr and makes no panel when there is no navigator. The panel starts without a
// parent; mouseReleaseEvent later expects its parent to be the route.
Route* WinnerClaimPopup::open(QWidget* from, const QJsonObject& answer) {
    Navigator* nav = Navigator::of(from);
    if (!nav)
        return nullptr;
    auto* popUp = new WinnerClaimPopup(answer);
    // The winning card is looked up only where it is shown.
    if (popUp->kind() == Kind::Won) {
        const QJsonValue number = dataOf(answer).value(QStringLiteral("win_number"));
        try {
            // The range is tested on the wide integer before it is narrowed, so 4294967297 cannot
            // wrap round to card 1. An unsuitable number, an unknown card or a missing controller
            // leaves the picture empty, and the panel still opens.
            if (isJsonInteger(number) && std::abs(number.toInteger()) < 1000)
                if (const auto card = lookup<Lucky16Controller>(from).cardById(int(number.toInteger())))
                    popUp->m_cardImage = card->image;
        } catch (const LookupError&) {
        }
    }
    return nav->showDialog(popUp);
}

// Both sides follow the screen's width, which keeps the panel at 4 to 3: 640 by 480 on a screen
// 1920 wide.
void WinnerClaimPopup::relayout() {
    setFixedSize(int(std::lround(screenWidth / 3)), int(std::lround(screenWidth / 4)));
    update();
}

QString WinnerClaimPopup::title() const {
    switch (m_kind) {
    case Kind::NoWin:
        return QStringLiteral("No winning found").toUpper();
    case Kind::Won:
        return QStringLiteral("Congratulations!!!!").toUpper();
    case Kind::Error:
        break;
    }
    return QStringLiteral("Ticket claimed error").toUpper();
}

QString WinnerClaimPopup::message() const {
    switch (m_kind) {
    case Kind::NoWin:
        return QStringLiteral("Better luck next time");
    case Kind::Won:
        // A win has no message line, as paintEvent draws the rows instead.
        return {};
    case Kind::Error:
        break;
    }
    return shown(m_answer.value(QStringLiteral("message")));
}

// The order matters to paintEvent, which puts the card picture in the second row and the larger
// text in the last. A row added here needs a height in rowHeights, which is read by the same
// index.
QList<WinnerClaimPopup::InfoRow> WinnerClaimPopup::rows() const {
    if (m_kind != Kind::Won)
        return {};
    const QJsonObject data = dataOf(m_answer);
    return {{QStringLiteral("Ticket id:").toUpper(), shown(data.value(QStringLiteral("ticket_id")))},
            {QStringLiteral("12 card:").toUpper(), QString()},
            {QStringLiteral("draw time:").toUpper(), shown(data.value(QStringLiteral("draw_time")))},
            {QStringLiteral("won points:").toUpper(), shown(data.value(QStringLiteral("win_amount")))}};
}

namespace {
// The heights of the winning panel's four lines: text lines as tall as their text, the card
// line as tall as its picture.
QList<double> rowHeights() {
    // Each text line is one and a half times its font size: 32 and 48 on a screen 1920 wide, so
    // the four lines come to 156.
    const double text = 1.5 * screenWidth / 90, points = 1.5 * screenWidth / 60;
    return {text, 44, text, points};
}
} // namespace

// For a win the button follows the rows, and its start value must match the band and the 20 below
// it in paintEvent. On a screen 1920 wide that is 96 + 20 + 156 + 15 = 287, in a panel 480 tall.
// The other kinds measure up from the bottom, leaving 6 percent free.
QRectF WinnerClaimPopup::okRect() const {
    const double w = screenWidth / 15, h = 35;
    if (m_kind == Kind::Won) {
        double y = screenWidth / 20 + 20;
        for (double r : rowHeights())
            y += r;
        return QRectF(width() - 15 - w, y + 15, w, h);
    }
    const double bottom = height() - 0.06 * height();
    return QRectF(width() - 15 - w, bottom - h, w, h);
}

// Label and value each get a box a seventh of the screen wide. An image takes the place of the
// value: 40 square and centred, so the 44 tall card row leaves 2 above and below.
void WinnerClaimPopup::buildInfoRow(QPainter& p, double y, double rowH, const QString& label,
                                    const QString& value, double valueSize, const QString& image) const {
    const double box = screenWidth / 7, left = 0.04 * width();
    const QFont labelFont = uiFont(QStringLiteral("roboto"), screenWidth / 90, 600);
    p.setFont(labelFont);
    p.setPen(Qt::white);
    p.drawText(QRectF(left, y, box, rowH), Qt::AlignLeft | Qt::AlignVCenter, label);
    const QRectF valueBox(left + box, y, box, rowH);
    if (!image.isEmpty()) {
        pictures::draw(p, QRectF(valueBox.left(), valueBox.center().y() - 20, 40, 40), image);
        return;
    }
    p.setFont(uiFont(QStringLiteral("roboto"), valueSize, 600));
    // The value comes from the answer and can have any length, so it is cut to its box.
    p.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(value, Qt::ElideRight, valueBox.width()));
}

void WinnerClaimPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Opaque painting means Qt clears nothing, so the whole panel is filled first.
    p.fillRect(rect(), kPanel);
    const double w = screenWidth;
    const QRectF ok = okRect();
    const QRectF all(rect());

    if (m_kind == Kind::Won) {
        const QRectF band(0, 0, width(), w / 20);
        p.fillRect(band, kGreen);
        p.setFont(uiFont(QStringLiteral("roboto"), w / 50, 700));
        p.setPen(kOrangeAccent);
        p.drawText(band, Qt::AlignCenter, title());
        // QRectF::bottom() is y + height, with no pixel to add as there would be for QRect.
        double y = band.bottom() + 20;
        const QList<InfoRow> lines = rows();
        const QList<double> heights = rowHeights();
        for (int i = 0; i < lines.size(); ++i) {
            const bool points = i == lines.size() - 1;
            buildInfoRow(p, y, heights.at(i), lines[i].label, lines[i].value, points ? w / 60 : w / 90,
                         i == 1 ? m_cardImage : QString());
            y += heights.at(i);
        }
    } else {
        // Title, line and button spread over the height.
        const double titleH = w / 50 * 1.6, lineH = w / 80 * 1.6;
        // On a screen 1920 wide: (480 - 61.4 - 38.4 - 35) / 4, about 86. This places only the
        // title and the line; the button stays where okRect puts it.
        const double gap = std::max(0.0, (all.height() - titleH - lineH - ok.height()) / 4);
        const QRectF titleBox(0, gap, width(), titleH);
        const QRectF lineBox(0.05 * width(), titleBox.bottom() + gap, 0.9 * width(), lineH);
        p.setFont(uiFont(QStringLiteral("roboto"), w / 50, 700));
        p.setPen(kBlue);
        p.drawText(titleBox, Qt::AlignCenter, title());
        p.setFont(uiFont(QStringLiteral("roboto"), w / 80, 700));
        p.setPen(Qt::white);
        // The box is one line taller than the layout counts, so a wrapped message has room for a
        // second line.
        p.drawText(lineBox.adjusted(0, 0, 0, lineH), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   message());
    }

    QPainterPath button;
    button.addRoundedRect(ok, 5, 5);
    p.fillPath(button, kOrange);
    p.setFont(uiFont(QStringLiteral("roboto"), w / 80, 600));
    p.setPen(Qt::white);
    p.drawText(ok, Qt::AlignCenter, QStringLiteral("Ok"));
}

// An accepted press does not travel on to the parent, and it makes the panel receive the release.
void WinnerClaimPopup::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

// Only the place of the release counts; the press may have begun elsewhere on the panel.
void WinnerClaimPopup::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (!okRect().contains(e->position()))
        return;
    QPointer<WinnerClaimPopup> self(this);
    // Closing waits for the scheduler, so the panel is not taken down inside its own mouse
    // handler. By then it may already be gone, or its route no longer on top, and nothing happens.
    env().scheduler->after(Millis(0), this, [self] {
        if (!self)
            return;
        auto* route = qobject_cast<Route*>(self->parentWidget());
        if (Navigator* nav = Navigator::of(self); nav && route)
            nav->popIfTop(route);
    });
}

} // namespace vg
