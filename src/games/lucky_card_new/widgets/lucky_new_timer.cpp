/*
 * Shows the controller's remaining seconds as digits centred on a ring picture. The same digits()
 * text is drawn and watched for changes, so a controller change that leaves it equal does not call
 * for a repaint.
 */
#include "games/lucky_card_new/widgets/lucky_new_timer.h"

#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "shell/widgets/text_widgets.h"

#include <cmath>

namespace vg {

LuckyNewTimer::LuckyNewTimer(LuckyCardNewController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    // Of a tick it shows the seconds alone.
    if (controller)
        repaintWhenShownChanges(this, controller, [this] { return digits(); });
    relayout();
}

// With status 1, 7 gives "07", 12 gives "12" and 100 gives "100". A negative time gets no padding,
// since a zero before the minus sign would garble it. Another status gives "00" whatever the time.
QString LuckyNewTimer::digitsFor(int timerStatus, int timerBetTime) {
    if (timerStatus != 1)
        return QStringLiteral("00");
    if (timerBetTime >= 0 && timerBetTime < 10)
        return QStringLiteral("0%1").arg(timerBetTime);
    return QString::number(timerBetTime);
}

QString LuckyNewTimer::digits() const {
    return m_controller ? digitsFor(m_controller->timerStatus(), m_controller->timerBetTime())
                        : QStringLiteral("00");
}

// One rounded side serves both directions, so the ring stays square: a screen width of 2000 gives
// 160 by 160.
void LuckyNewTimer::relayout() {
    const int side = int(std::lround(0.08 * screenWidth));
    setFixedSize(side, side);
}

void LuckyNewTimer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    lucky_new::drawAsset(p, rect(), QStringLiteral("assets/lucky_new/timer_ring.png"));
    p.setFont(uiFont(QStringLiteral("digital"), 0.03 * screenWidth, 800));
    p.setPen(QColor(0x02, 0xFF, 0x03));
    p.drawText(rect(), Qt::AlignCenter, digits());
}

} // namespace vg
