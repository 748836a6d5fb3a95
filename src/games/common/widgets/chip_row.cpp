#include "games/common/widgets/chip_row.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace vg {

ChipRow::ChipRow(Source source, Look look, QWidget* parent)
    : QWidget(parent), m_source(std::move(source)), m_look(look) {
    refresh();
    relayout();
}

void ChipRow::refresh() {
    m_chips = m_source.chips ? m_source.chips() : QList<Chip>{};
    update();
}

void ChipRow::relayout() {
    setFixedSize(int(std::lround(m_look.rowWidth * screenWidth)),
                 int(std::lround(std::max(m_look.chosenSize, m_look.otherSize) * screenWidth)) + 4);
    update();
}

Millis ChipRow::turnTime() const {
    if (!m_turning)
        return Millis(0);
    // After a full turn it starts again from upright.
    const long long t = (FrameClock::of(this)->now() - m_turnStartedAt).count() % turnMs;
    return Millis(t < 0 ? t + turnMs : t);
}

double ChipRow::turnProgress() const {
    return double(turnTime().count()) / turnMs;
}

QRect ChipRow::turningArea() const {
    if (!m_spinningIndex)
        return {};
    // The ring's stroke reaches half its width beyond the chip, antialiasing a pixel more.
    const double out = m_look.ringWidth / 2 + 1;
    return chipRect(*m_spinningIndex).adjusted(-out, -out, out, out).toAlignedRect();
}

QRectF ChipRow::chipRect(int index) const {
    const int n = int(m_chips.size());
    if (index < 0 || index >= n)
        return {};
    const bool chosen = m_source.chosenIndex && m_source.chosenIndex() == index;
    const double size = (chosen ? m_look.chosenSize : m_look.otherSize) * screenWidth;
    // Spread evenly: equal room for every chip, each centred in its room.
    const double room = double(width()) / n;
    const double cx = room * (index + 0.5);
    const double cy = height() / 2.0;
    return QRectF(cx - size / 2, cy - size / 2, size, size);
}

std::optional<int> ChipRow::chipAt(const QPoint& point) const {
    for (int i = 0; i < m_chips.size(); ++i) {
        const QRectF r = chipRect(i);
        const QPointF d = QPointF(point) - r.center();
        if (std::hypot(d.x(), d.y()) <= r.width() / 2)
            return i;
    }
    return std::nullopt;
}

void ChipRow::startTurn(int index) {
    // A new start goes on from the progress already reached.
    const Millis at = turnTime();
    m_spinningIndex = index;
    m_turnStartedAt = FrameClock::of(this)->now() - at;
    m_turning = true;
    followTurn();
    update();
}

// Frames only while the row is on screen; the angle is the time's, so nothing is lost.
void ChipRow::followTurn() {
    if (!m_turning || !isVisible()) {
        m_frames.stop();
        return;
    }
    if (!m_frames.isActive())
        m_frames = FrameClock::of(this)->subscribe([this] {
            // Only the chosen chip is drawn turned.
            if (m_spinningIndex && m_source.chosenIndex && m_source.chosenIndex() == *m_spinningIndex)
                update(turningArea());
        });
}

void ChipRow::showEvent(QShowEvent*) {
    if (!m_started) {
        m_started = true;
        if (m_source.chosenIndex)
            startTurn(m_source.chosenIndex());
    }
    followTurn();
}

void ChipRow::hideEvent(QHideEvent*) {
    m_frames.stop();
}

void ChipRow::mouseReleaseEvent(QMouseEvent* e) {
    const auto hit = chipAt(e->position().toPoint());
    if (!hit)
        return;
    if (m_source.select)
        m_source.select(*hit, m_chips[*hit].value);
    startTurn(*hit);
}

void ChipRow::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int chosen = m_source.chosenIndex ? m_source.chosenIndex() : -1;
    const QFont valueFont = uiFont(QStringLiteral("dangrek"), m_look.valueTextSize * screenWidth, 900);
    for (int i = 0; i < m_chips.size(); ++i) {
        const QRectF r = chipRect(i);
        const double out = m_look.ringWidth / 2 + 1;
        if (!e->region().intersects(r.adjusted(-out, -out, out, out).toAlignedRect()))
            continue; // a frame of the turn repaints one chip
        p.save();
        p.translate(r.center());
        if (i == chosen && m_spinningIndex == i)
            p.rotate(turnProgress() * 360.0);
        const QRectF local(-r.width() / 2, -r.height() / 2, r.width(), r.height());
        QPainterPath circle;
        circle.addEllipse(local);
        p.setClipPath(circle);
        // At the chip's own size, so a frame only turns it.
        if (const QPixmap pm = pictures::forPainter(p, local, m_chips[i].image); !pm.isNull())
            p.drawPixmap(local, pm, QRectF(pm.rect()));
        else
            p.fillPath(circle, QColor(0xC6, 0x28, 0x28));
        p.setClipping(false);
        if (i == chosen) {
            p.setPen(QPen(Qt::yellow, m_look.ringWidth));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(local);
        }
        p.restore();
        p.setFont(valueFont);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, QString::number(m_chips[i].value));
    }
}

} // namespace vg
