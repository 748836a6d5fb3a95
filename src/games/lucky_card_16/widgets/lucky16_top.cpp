/*
 * Paints and drives the bar at the top of the game page and builds the ticket dialog opened from
 * it. The bar holds no game data: its three texts are read from the controller, results and
 * profile at each paint, and a repaint is triggered when one of them changes. Hit tests, painting
 * and picture requests share the same rectangle methods, so a change to the geometry reaches all
 * three together. Text typed in the dialog flows back to the bar through a callback and seeds the
 * next dialog, while CHECK hands it to a view model looked up at the time of the tap.
 */
#include "games/lucky_card_16/widgets/lucky16_top.h"

#include "framework/async.h"
#include "framework/navigator.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_check_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/widgets/lucky16_panels.h"
#include "shell/model/json_text.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/widgets/text_widgets.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace vg {

namespace {

const QString kBlueBox = QStringLiteral("assets/lucky_16/l_bg_blue.png");
const QString kClaim = QStringLiteral("assets/claim.png");
const QString kClose = QStringLiteral("assets/lucky_12/close.png");

// `text` wrapped into `box` on at most `maxLines` lines, the last ending in "…" when it does
// not fit.
void drawLines(QPainter& p, const QRectF& box, const QString& text, int maxLines, Qt::Alignment align) {
    const QFontMetricsF fm(p.font());
    QStringList lines;
    QTextLayout layout(text, p.font());
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line's start and length are read, since setting it is
        // what breaks the text.
        line.setLineWidth(box.width());
        // The last permitted line takes all the remaining text, not just what the layout put on
        // it, so eliding can tell whether anything is cut. With `maxLines` 1 this applies to the
        // first line at once.
        if (lines.size() == maxLines - 1) {
            lines << fm.elidedText(text.mid(line.textStart()), Qt::ElideRight, box.width());
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    const double lineH = fm.height();
    // Centres the block vertically: two lines of height 10 in a box centred at 50 start at y 40.
    double y = box.center().y() - lineH * lines.size() / 2;
    for (const QString& l : lines) {
        p.drawText(QRectF(box.left(), y, box.width(), lineH), align | Qt::AlignVCenter, l);
        y += lineH;
    }
}

} // namespace

namespace lucky16 {

QLineEdit* ticketField(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("ticketField"));
    field->setPlaceholderText(QStringLiteral("Enter your Ticket I'd"));
    // The digits setting is a hint to input methods such as on-screen keyboards; it installs no
    // validator, so other characters can still arrive in the text.
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: black; border: 1px solid #9e9e9e;"
                       " border-radius: 3px; padding: 0 6px; }"));
    return field;
}

ClaimDialog::ClaimDialog(QString text, std::function<void(const QString&)> textChanged, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("claimDialog"));
    m_field = ticketField(this);
    // Set before the signal is connected, so filling in the kept text does not call `textChanged`.
    m_field->setText(text);
    QObject::connect(m_field, &QLineEdit::textChanged, this, [textChanged](const QString& t) {
        if (textChanged)
            textChanged(t);
    });
    // The button's callback holds a guarded pointer, so a call after the dialog is destroyed does
    // nothing.
    QPointer<ClaimDialog> self(this);
    m_check = new Lucky12Btn(
        QStringLiteral("CHECK"),
        [self] {
            if (!self)
                return;
            try {
                auto& check = lookup<Lucky16CheckViewModel>(self);
                // The text is read at the tap, not captured earlier. If the lookup fails, the
                // exception is swallowed and the tap has no effect.
                detach(check.lucky16CheckApi(PageContext(self), self->m_field->text()));
            } catch (const LookupError&) {
            }
        },
        std::nullopt, this);
    relayout();
}

// Placed from the right edge, so its position depends on the current width, but its size depends
// on the screen height alone, with a floor of 24.
QRectF ClaimDialog::closeRect() const {
    const double s = std::max(24.0, 0.04 * screenHeight);
    return QRectF(width() - 16 - s, 14, s, s);
}

void ClaimDialog::relayout() {
    const int w = int(std::lround(std::max(280.0, 0.3 * screenWidth)));
    const int pad = 20;
    // Safe to use before setFixedSize because the height of the close button does not depend on
    // the dialog's width.
    const int titleH = int(std::lround(closeRect().height())) + 14;
    const int fieldH = int(std::lround(std::max(32.0, 0.055 * screenHeight)));
    m_field->setFont(uiFont(QStringLiteral("roboto"), textSize(0.022, 12), 400));
    // The button must be laid out first, as its height goes into the dialog's height and its width
    // into the centring below.
    m_check->relayout();
    const int h = 14 + titleH + 10 + fieldH + int(std::lround(0.02 * screenHeight)) + m_check->height() + pad;
    setFixedSize(w, h);
    m_field->setGeometry(pad, 14 + titleH + 10, w - 2 * pad, fieldH);
    // QRect::bottom() is top + height - 1, hence the + 1 to reach the first row below the field.
    m_check->move((w - m_check->width()) / 2,
                  m_field->geometry().bottom() + 1 + int(std::lround(0.02 * screenHeight)));
}

void ClaimDialog::showEvent(QShowEvent*) {
    m_field->setFocus(Qt::OtherFocusReason);
}

void ClaimDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x34));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    const QRectF close = closeRect();
    p.setFont(uiFont(QStringLiteral("roboto"), textSize(0.028, 16), 700));
    p.setPen(Qt::white);
    p.drawText(QRectF(20, close.top(), close.left() - 30, close.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Claim Ticket Id"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawEllipse(close);
    // The clear icon: a white cross.
    p.setPen(QPen(Qt::white, std::max(2.0, close.width() / 10), Qt::SolidLine, Qt::RoundCap));
    const double in = close.width() * 0.3;
    p.drawLine(close.topLeft() + QPointF(in, in), close.bottomRight() - QPointF(in, in));
    p.drawLine(close.topRight() + QPointF(-in, in), close.bottomLeft() + QPointF(in, -in));
}

void ClaimDialog::mousePressEvent(QMouseEvent* e) {
    // Accepting the press keeps it from passing to the parent widget, and makes this dialog
    // receive the matching release.
    e->accept();
}

void ClaimDialog::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (!closeRect().contains(e->position()))
        return;
    // Closing works when the direct parent is the Route showing the dialog; under another parent,
    // or without a navigator, the tap is ignored.
    auto* route = qobject_cast<Route*>(parentWidget());
    if (Navigator* nav = Navigator::of(this); nav && route)
        nav->popIfTop(route);
}

} // namespace lucky16

Lucky16Top::Lucky16Top(Lucky16Controller* controller, Lucky16ResultViewModel* results,
                       ProfileViewModel* profile, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_results(results), m_profile(profile) {
    setObjectName(QStringLiteral("lucky16Top"));
    // The tuple is what gets compared: a text newly shown in paintEvent must be added here too, or
    // its changes will not repaint the bar.
    repaintWhenShownChanges(this, {controller, results, profile},
                            [this] { return std::tuple(gameIdText(), drawTimeText(), balanceText()); });
    relayout();
}

double Lucky16Top::textPixelSize() {
    return textSize(0.02, 8);
}

QString Lucky16Top::gameIdText() const {
    if (!m_results || m_results->results().isEmpty())
        return {};
    // An integer period 41 gives "42". Other numbers go through double arithmetic and the JSON
    // text form, and a value that is not a number gives an empty text.
    const QJsonValue period = m_results->results().first().periodNo;
    if (isJsonInteger(period))
        return QString::number(period.toInteger() + 1);
    if (period.isDouble())
        return jsonTextForm(QJsonValue(period.toDouble() + 1));
    return {};
}

QString Lucky16Top::drawTimeText() const {
    return m_controller ? m_controller->nextDrawTimeFormatted() : QString();
}

QString Lucky16Top::balanceText() const {
    return m_profile ? m_profile->balance().twoDecimals() : QStringLiteral("0.00");
}

void Lucky16Top::relayout() {
    setFixedHeight(int(std::lround(0.1 * screenHeight)));
    update();
}

QRectF Lucky16Top::boxRect(int box) const {
    // The three boxes, the claim icon and the close icon spread over the width.
    const double w = 0.2 * screenWidth, h = 0.08 * screenHeight;
    const double icons = 0.06 * screenHeight * 1.2 + 0.03 * screenWidth;
    // Five items leave six gaps. With a bar and screen 1000 wide and a screen height of 500, boxes
    // are 200 wide, the icons take 36 + 30, and the gap is (1000 - 600 - 66) / 6, about 55.7. The
    // floor of 0 keeps boxes from overlapping each other when space runs out.
    const double gap = std::max(0.0, (width() - 3 * w - icons) / 6);
    return QRectF(gap + box * (w + gap), (height() - h) / 2, w, h);
}

QRectF Lucky16Top::claimRect() const {
    const double h = 0.06 * screenHeight, w = h * 1.2;
    const QRectF last = boxRect(2);
    const double close = closeRect().left();
    // Centred in the space between the last box and the close icon, so it moves with both.
    return QRectF(last.right() + (close - last.right() - w) / 2, (height() - h) / 2, w, h);
}

QRectF Lucky16Top::closeRect() const {
    const double s = 0.03 * screenWidth;
    return QRectF(width() - 0.01 * screenWidth - s, (height() - s) / 2, s, s);
}

void Lucky16Top::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(uiFont(QStringLiteral("kalam"), textPixelSize(), 400));
    p.setPen(Qt::white);
    const QString labels[3] = {QStringLiteral("GAME ID :"), QStringLiteral("DRAW TIME :"),
                               QStringLiteral("BALANCE:")};
    const QString values[3] = {gameIdText(), drawTimeText(), balanceText()};
    for (int i = 0; i < 3; ++i) {
        const QRectF box = boxRect(i);
        pictures::drawWhenPrepared(p, box, kBlueBox);
        const QRectF inner = box.adjusted(0.06 * box.width(), 0, -0.06 * box.width(), 0);
        const QRectF half(inner.left(), inner.top(), inner.width() / 2, inner.height());
        drawLines(p, half, labels[i], 2, Qt::AlignLeft);
        // The value fills the right half; the game id stays on one line and is elided, while the
        // others may wrap to two.
        drawLines(p, half.translated(half.width(), 0), values[i], i == 0 ? 1 : 2, Qt::AlignRight);
    }
    lucky16::drawFittedWhenPrepared(p, claimRect(), kClaim);
    pictures::drawWhenPrepared(p, closeRect(), kClose);
}

QList<PictureRequest> Lucky16Top::pictureRequests() const {
    const qreal dpr = devicePixelRatioF();
    QList<PictureRequest> wanted;
    for (int i = 0; i < 3; ++i)
        wanted.append({kBlueBox, pictures::deviceSize(boxRect(i).size(), dpr)});
    // Sizes must match what paintEvent draws: this icon is requested at its fitted size because it
    // is painted fitted, whereas the others fill their rectangles.
    wanted.append({kClaim, pictures::deviceSize(pictures::fitted(claimRect(), kClaim).size(), dpr)});
    wanted.append({kClose, pictures::deviceSize(closeRect().size(), dpr)});
    return wanted;
}

void Lucky16Top::mouseReleaseEvent(QMouseEvent* e) {
    const QPointF at = e->position();
    if (claimRect().contains(at))
        claimPopUp();
    else if (closeRect().contains(at))
        emit closeRequested();
}

Route* Lucky16Top::claimDialog() const {
    // A route can be disposed while its object still exists, so a non-null pointer alone does not
    // mean the dialog is open.
    return m_claimDialog && !m_claimDialog->disposed() ? m_claimDialog.data() : nullptr;
}

Route* Lucky16Top::claimPopUp() {
    // One check dialog at a time.
    if (Route* open = claimDialog())
        return open;
    Navigator* nav = Navigator::of(this);
    // Checked before the dialog is created, so no widget is left without an owner.
    if (!nav)
        return nullptr;
    // Guards the callback in case the dialog outlives the bar.
    QPointer<Lucky16Top> self(this);
    auto* dialog = new lucky16::ClaimDialog(m_ticketText, [self](const QString& text) {
        if (self)
            self->m_ticketText = text;
    });
    m_claimDialog = nav->showDialog(dialog, QColor(0, 0, 0, 138), /*dismissible=*/false);
    return m_claimDialog;
}

} // namespace vg
