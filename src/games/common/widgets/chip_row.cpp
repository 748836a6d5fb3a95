#include "games/common/widgets/chip_row.h"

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
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(1.0);
    m_turn.setDuration(turnMs);
    m_turn.setEasingCurve(QEasingCurve::Linear);
    m_turn.setLoopCount(-1); // after a full turn it starts again from upright
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    refresh();
    relayout();
}

void ChipRow::refresh() {
    m_chips = m_source.chips ? m_source.chips() : QList<Chip>{};
    m_pixmaps.clear();
    for (const Chip& c : m_chips)
        m_pixmaps.append(QPixmap(QStringLiteral(":/") + c.image));
    update();
}

void ChipRow::relayout() {
    setFixedSize(int(std::lround(m_look.rowWidth * screenWidth)),
                 int(std::lround(std::max(m_look.chosenSize, m_look.otherSize) * screenWidth)) + 4);
    update();
}

double ChipRow::turnProgress() const {
    return m_turn.currentValue().toDouble();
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
    const int at = m_turn.currentLoopTime();
    m_turn.stop();
    m_spinningIndex = index;
    m_turn.start();
    m_turn.setCurrentTime(at);
    update();
}

void ChipRow::showEvent(QShowEvent*) {
    if (m_started)
        return;
    m_started = true;
    if (m_source.chosenIndex)
        startTurn(m_source.chosenIndex());
}

void ChipRow::mouseReleaseEvent(QMouseEvent* e) {
    const auto hit = chipAt(e->position().toPoint());
    if (!hit)
        return;
    if (m_source.select)
        m_source.select(*hit, m_chips[*hit].value);
    startTurn(*hit);
}

void ChipRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int chosen = m_source.chosenIndex ? m_source.chosenIndex() : -1;
    const QFont valueFont = uiFont(QStringLiteral("dangrek"), m_look.valueTextSize * screenWidth, 900);
    for (int i = 0; i < m_chips.size(); ++i) {
        const QRectF r = chipRect(i);
        p.save();
        p.translate(r.center());
        if (i == chosen && m_spinningIndex == i)
            p.rotate(turnProgress() * 360.0);
        const QRectF local(-r.width() / 2, -r.height() / 2, r.width(), r.height());
        QPainterPath circle;
        circle.addEllipse(local);
        p.setClipPath(circle);
        if (!m_pixmaps[i].isNull())
            p.drawPixmap(local, m_pixmaps[i], QRectF());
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
