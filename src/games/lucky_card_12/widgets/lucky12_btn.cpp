/*
 * Sizes the bet-box button from the screen and paints its picture, its fitted title and, while
 * shaded, a dark layer over both.
 */
#include "games/lucky_card_12/widgets/lucky12_btn.h"

#include "framework/screen_metrics.h"
#include "games/common/widgets/card_game_page.h"
#include "shell/widgets/text_widgets.h"

#include <QPainter>

#include <cmath>

namespace vg {

Lucky12Btn::Lucky12Btn(QString title, std::function<void()> onTap, std::optional<double> height,
                       QWidget* parent)
    : PictureButton(std::move(title), std::move(onTap), QStringLiteral("assets/lucky_12/bet_box.png"),
                    parent),
      m_height(height) {
    relayout();
}

// Setting the same state again costs no repaint.
void Lucky12Btn::setShaded(bool shaded) {
    if (m_shaded == shaded)
        return;
    m_shaded = shaded;
    update();
}

// The size is fixed in pixels, so this must run again after the screen metrics change. An explicit
// height stays as given; the width still follows the screen.
void Lucky12Btn::relayout() {
    const double h = m_height.value_or(0.065 * screenHeight);
    setFixedSize(int(std::lround(0.12 * screenWidth)), int(std::lround(h)));
}

QRectF Lucky12Btn::titleBox() const {
    // Clear of the picture's rounded ends.
    return QRectF(rect()).adjusted(width() * 0.06, 0, -width() * 0.06, 0);
}

QFont Lucky12Btn::titleFont() const {
    return fittedFont(uiFont(QStringLiteral("roboto"), textSize(0.03, 10), 700), title(), titleBox().size());
}

void Lucky12Btn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPicture(p, rect());
    p.setFont(titleFont());
    p.setPen(Qt::black);
    p.drawText(titleBox(), Qt::AlignCenter | Qt::TextWordWrap, title());
    // Painted last so that it dims the title too.
    if (m_shaded)
        p.fillRect(rect(), QColor(0, 0, 0, 128));
}

} // namespace vg
