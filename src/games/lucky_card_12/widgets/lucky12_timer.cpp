/*
 * Draws a countdown in three layers: a black rim painted by the widget itself, a percentage ring,
 * and a digits widget raised on top. Controller changes reach the ring through refresh, while the
 * digits repaint only when their text or colour would differ. Both layers derive what they show
 * from the same status and bet time, and status 1 is the betting phase; in another status, or
 * without a controller, the ring is empty and the digits read 00.
 */
#include "games/lucky_card_12/widgets/lucky12_timer.h"

#include "framework/picture_store.h"
#include "framework/repaint.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "shell/widgets/circular_percent_indicator.h"
#include "shell/widgets/text_widgets.h"

#include <QPainter>

#include <cmath>

namespace vg {

namespace {

// The seconds, over the watch picture and a dark disc, drawn above the ring.
class TimerDigits : public QWidget {
public:
    // The timer is also the Qt parent, which deletes this child, so the plain pointer does not
    // outlive its target.
    explicit TimerDigits(Lucky12Timer* timer) : QWidget(timer), m_timer(timer) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF disc =
            QRectF(rect()).adjusted(width() * 0.22, height() * 0.22, -width() * 0.22, -height() * 0.22);
        pictures::draw(p, rect(), QStringLiteral("assets/lucky_12/watch_timer.png"));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x12, 0x12, 0x12, 220));
        p.drawEllipse(disc);
        p.setFont(uiFont(QStringLiteral("digital"), 0.028 * screenWidth, 800));
        p.setPen(m_timer->betting() ? QColor(0x02, 0xFF, 0x03) : QColor(Qt::red));
        p.drawText(rect(), Qt::AlignCenter, m_timer->digits());
    }

private:
    Lucky12Timer* m_timer;
};

} // namespace

Lucky12Timer::Lucky12Timer(Lucky12Controller* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller) {
    m_ring = new CircularPercentIndicator(0.0, 0.035 * screenWidth, this);
    m_digits = new TimerDigits(this);
    if (m_controller) {
        connect(m_controller, &Lucky12Controller::changed, this, &Lucky12Timer::refresh);
        // The seconds change once a second; the rest of a tick shows nowhere here.
        repaintWhenShownChanges(m_digits, m_controller.data(),
                                [this] { return std::pair(digits(), betting()); });
    }
    relayout();
    refresh();
}

// The ring fills as time runs out: 120 gives 0, 90 gives 30 / 120 = 0.25, and 0 gives 1.
double Lucky12Timer::percentFor(int timerStatus, int timerBetTime) {
    if (timerStatus != 1)
        return 0;
    // Ticks outside the betting phase's 120..0 would push the ring out of range.
    return std::clamp((120.0 - timerBetTime) / 120.0, 0.0, 1.0);
}

QString Lucky12Timer::digitsFor(int timerStatus, int timerBetTime) {
    if (timerStatus != 1)
        return QStringLiteral("00");
    // Two is a minimum width: 7 becomes 07, while 120 keeps its three digits.
    return QStringLiteral("%1").arg(timerBetTime, 2, 10, QLatin1Char('0'));
}

QString Lucky12Timer::digits() const {
    return m_controller ? digitsFor(m_controller->timerStatus(), m_controller->timerBetTime())
                        : QStringLiteral("00");
}

bool Lucky12Timer::betting() const {
    return m_controller && m_controller->timerStatus() == 1;
}

double Lucky12Timer::percent() const {
    return m_controller ? percentFor(m_controller->timerStatus(), m_controller->timerBetTime()) : 0;
}

void Lucky12Timer::relayout() {
    // At a screen width of 1000 this is 70 + 6 = 76 pixels, the extra 6 leaving 3 a side for the
    // rim.
    const int side = int(std::lround(2 * 0.035 * screenWidth)) + 6;
    setFixedSize(side, side);
    m_ring->setGeometry((side - m_ring->width()) / 2, (side - m_ring->height()) / 2, m_ring->width(),
                        m_ring->height());
    m_digits->setGeometry(rect());
    m_digits->raise();
}

void Lucky12Timer::refresh() {
    m_ring->setPercent(percent()); // repaints only when the share changed
}

void Lucky12Timer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::NoBrush);
    // The inset is half the 3 pixel pen, so the whole stroke stays inside the widget.
    p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

} // namespace vg
