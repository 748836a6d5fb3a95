/*
 * Draws a picture button with a centred label and, when shaded, a dark overlay. The optional sizes
 * are kept as given, and relayout() and labelSize() fill the missing ones from the current screen
 * metrics.
 */
#include "games/lucky_card_16/widgets/lucky16_btn.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QPainter>

#include <cmath>

namespace vg {

Lucky16Btn::Lucky16Btn(QString text, std::function<void()> onTap, QWidget* parent)
    : Lucky16Btn(std::move(text), std::move(onTap), Size{}, parent) {}

Lucky16Btn::Lucky16Btn(QString text, std::function<void()> onTap, Size size, QWidget* parent)
    : PictureButton(std::move(text), std::move(onTap), QStringLiteral("assets/lucky_16/l_btn.png"), parent),
      m_size(size) {
    relayout();
}

double Lucky16Btn::labelSize() const {
    // A given size wins. Otherwise a screen of 1000 by 600 gives 15, and one 800 wide gives 12.
    if (m_size.fontSize)
        return *m_size.fontSize;
    return screenWidth >= 850 ? 0.025 * screenHeight : 12.0;
}

void Lucky16Btn::relayout() {
    const double w = m_size.width.value_or(0.09 * screenWidth);
    const double h = m_size.height.value_or(0.06 * screenHeight);
    setFixedSize(int(std::lround(w)), int(std::lround(h)));
}

void Lucky16Btn::setShaded(bool shaded) {
    if (shaded == m_shaded)
        return;
    m_shaded = shaded;
    update();
}

void Lucky16Btn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    drawPicture(p, rect());
    p.setFont(uiFont(QStringLiteral("roboto"), labelSize(), 700));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, title());
    if (m_shaded) {
        // The shade takes its size from the screen and not from the button, and is centred on it:
        // on a screen 1000 wide, a button given a width of 200 gets a shade 90 wide starting at x
        // = 55.
        const QSizeF shade(0.09 * screenWidth, 0.06 * screenHeight);
        const QRectF r(QPointF(width() - shade.width(), height() - shade.height()) / 2, shade);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 128));
        p.drawRoundedRect(r, 6, 6);
    }
}

} // namespace vg
