/*
 * Paints a fixed-size red button by hand and turns a left press followed by a release inside it
 * into a call of the stored action. setLoading, showEvent and hideEvent lead to updateSpinner,
 * which holds a frame clock subscription while the button is both loading and visible and stops it
 * otherwise. A clock frame only requests a repaint of the ring's area; paintEvent then derives the
 * angle from the time since the subscription began, so no angle is stored between frames.
 */
#include "shell/widgets/app_btn.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vg {

namespace {

constexpr QRgb kRed = 0xFFC51010;
constexpr int kSideMargin = 16;
constexpr int kRadius = 5;
constexpr int kTurnMs = 1000;

} // namespace

AppBtn::AppBtn(QString title, std::function<void()> onTap, bool loading, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_onTap(std::move(onTap)), m_loading(loading) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    relayout();
}

QFont AppBtn::titleFont() const {
    return uiFont(QString(), 20, 700);
}

void AppBtn::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    updateSpinner();
    update();
}

bool AppBtn::isSpinnerRunning() const {
    return m_spin.isActive();
}

void AppBtn::relayout() {
    // A fifth of the screen's width and 8 % of its height, rounded: 1280 by 720 gives 256 by 58.
    setFixedSize(int(std::lround(0.2 * screenWidth)), int(std::lround(0.08 * screenHeight)));
    update();
}

// The spinner is pure painting: it takes frames only while it is on screen, and starts upright.
void AppBtn::updateSpinner() {
    if (!m_loading || !isVisible()) {
        m_spin.stop();
        return;
    }
    // A running subscription is kept, so a second call does not reset the start time and make the
    // arc jump.
    if (m_spin.isActive())
        return;
    FrameClock* clock = FrameClock::of(this);
    m_spinStartedAt = clock->now();
    m_spin = clock->subscribe([this] { update(spinnerArea()); });
}

QRect AppBtn::spinnerArea() const {
    // The ring's square with its stroke, and a pixel for antialiasing.
    const QRectF content = QRectF(rect()).adjusted(kSideMargin, 0, -kSideMargin, 0);
    // This has to match the side computed in paintEvent, or a frame would leave parts of the old
    // arc unpainted.
    const qreal side = 0.6 * std::min(content.width(), content.height());
    QRectF area(0, 0, side, side);
    area.moveCenter(content.center());
    return area.adjusted(-1, -1, 1, 1).toAlignedRect();
}

void AppBtn::showEvent(QShowEvent*) {
    updateSpinner();
}

void AppBtn::hideEvent(QHideEvent*) {
    updateSpinner();
}

void AppBtn::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(box, QColor::fromRgba(kRed));

    const QRectF content = QRectF(rect()).adjusted(kSideMargin, 0, -kSideMargin, 0);
    if (!m_loading) {
        painter.setFont(titleFont());
        painter.setPen(Qt::white);
        painter.drawText(content, Qt::AlignCenter, m_title);
        return;
    }
    // A three-quarter white arc turning round the centre.
    const qreal side = 0.6 * std::min(content.width(), content.height());
    if (side <= 0)
        return;
    const qreal stroke = side / 9;
    // The pen straddles its path, so the ring is smaller by one stroke: a side of 45 gives a
    // stroke of 5 and a ring of 40, whose outer edge spans 45 again.
    QRectF ring(0, 0, side - stroke, side - stroke);
    ring.moveCenter(content.center());
    QPen pen(Qt::white, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const long long t =
        m_spin.isActive() ? (FrameClock::of(this)->now() - m_spinStartedAt).count() % kTurnMs : 0;
    // The remainder keeps the sign of a negative elapsed time, so -200 becomes 800 and the angle
    // stays within one turn.
    const double angle = 360.0 * double(t < 0 ? t + kTurnMs : t) / kTurnMs;
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from 3 o'clock. At 250 ms the
    // angle is 90, so the arc starts at 0, a quarter turn clockwise from the top.
    painter.drawArc(ring, int(std::lround((90 - angle) * 16)), -270 * 16);
}

void AppBtn::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
    }
}

void AppBtn::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before the position test, so a release outside the button cancels the tap.
    m_pressed = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    // onTap may take this button down: call a copy and touch nothing afterwards.
    if (auto action = m_onTap)
        action();
}

} // namespace vg
