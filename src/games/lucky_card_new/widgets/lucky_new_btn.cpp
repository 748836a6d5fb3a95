/*
 * Draws a picture button and can block it with a translucent child widget laid over it. The child
 * follows the button's size through an event filter and takes the mouse events, while the button
 * also reports itself as blocked for as long as the child is not hidden.
 */
#include "games/lucky_card_new/widgets/lucky_new_btn.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vg {

// The control is the parent, so it owns the veil, and the geometry is in the control's own
// coordinates. The explicit hide keeps the veil from appearing when the control is first shown.
ControlVeil::ControlVeil(QWidget* control) : QWidget(control) {
    setGeometry(control->rect());
    control->installEventFilter(this);
    hide();
}

// Returning false lets the control still handle its own resize.
bool ControlVeil::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

void ControlVeil::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 255, 255, 102)); // 40 % white
}

// An ignored mouse event would travel on to the parent, which is the control being covered.
void ControlVeil::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

void ControlVeil::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}

LuckyNewBtn::LuckyNewBtn(QString title, std::function<void()> onTap, QWidget* parent)
    : PictureButton(std::move(title), std::move(onTap), QStringLiteral("assets/lucky_new/red_button.png"), parent),
      m_veil(new ControlVeil(this)) {
    relayout();
}

void LuckyNewBtn::setVeiled(bool veiled) {
    m_veil->setVisible(veiled);
    if (veiled)
        m_veil->raise();
}

// isHidden() reports the veil's own state. isVisible() would be false whenever the button's page
// is not on screen, even with the veil set.
bool LuckyNewBtn::veiled() const {
    return !m_veil->isHidden();
}

// At a screen width of 1000 the margin is 3 and the button 106 by 38.
void LuckyNewBtn::relayout() {
    // 3.2 % by 10 % of the screen width inside a margin of 0.3 %.
    const double margin = 0.003 * screenWidth;
    setFixedSize(int(std::lround(0.10 * screenWidth + 2 * margin)),
                 int(std::lround(0.032 * screenWidth + 2 * margin)));
}

void LuckyNewBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const double margin = 0.003 * screenWidth;
    const QRectF face = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    // A picture without a valid natural size is replaced by a plain red face, so the white title
    // stays readable.
    if (PictureStore::instance().naturalSize(picturePath()).isValid())
        drawPicture(p, face);
    else
        p.fillRect(face, QColor(0xB7, 0x1C, 0x1C));
    p.setFont(uiFont(QStringLiteral("roboto"), 0.013 * screenWidth, 700));
    p.setPen(Qt::white);
    p.drawText(face, Qt::AlignCenter, title());
}

} // namespace vg
