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
    m_faces.clear();
    update();
}

void ChipRow::setBackdrop(std::function<void(QPainter&)> beneath) {
    m_beneath.set(this, std::move(beneath));
}

void ChipRow::relayout() {
    setFixedSize(int(std::lround(m_look.rowWidth * screenWidth)),
                 int(std::lround(std::max(m_look.chosenSize, m_look.otherSize) * screenWidth)) + 4);
    update();
}

Millis ChipRow::turnTime() const {
    if (!m_turning)
        return Millis(0);
    // During a frame, the frame's own clock; the page's is looked up only off the frames.
    // After a full turn it starts again from upright.
    const long long t = (m_frames.clockOr(this)->now() - m_turnStartedAt).count() % turnMs;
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

int ChipRow::chosenIndex() const {
    return m_source.chosenIndex ? m_source.chosenIndex() : -1;
}

QRectF ChipRow::chipRect(int index) const {
    return chipRect(index, chosenIndex());
}

QRectF ChipRow::chipRect(int index, int chosen) const {
    const int n = int(m_chips.size());
    if (index < 0 || index >= n)
        return {};
    const double size = (index == chosen ? m_look.chosenSize : m_look.otherSize) * screenWidth;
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
            if (m_spinningIndex && chosenIndex() == *m_spinningIndex)
                update(turningArea());
            m_frames.sleepUntil(m_frames.clock()->now() + m_frames.clock()->interval() * (turnFrameStep - 1) +
                                Millis(1));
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

QPixmap ChipRow::face(const QString& image, double logicalSide) {
    const qreal dpr = devicePixelRatioF();
    const int side = int(std::lround(logicalSide * dpr));
    for (const Face& f : m_faces)
        if (f.side == side && f.image == image)
            return f.pixmap;
    QPixmap cut;
    const QPixmap picture = PictureStore::instance().picture(image, QSize(side, side), nullptr);
    if (!picture.isNull()) {
        // Cut to its circle once: the circle is the same at every angle, so turning the cut
        // picture shows what cutting the turned one would. The pixel of transparent margin lets
        // the smooth transform blend the turned edges without an antialiased draw.
        cut = QPixmap(side + 2, side + 2);
        cut.fill(Qt::transparent);
        QPainter p(&cut);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(1, 1, side, side));
        p.setClipPath(circle);
        p.drawPixmap(1, 1, picture);
        p.end();
        cut.setDevicePixelRatio(dpr);
    }
    // While the store only surveys what a paint asks for it gives no picture: cut on a later paint.
    if (PictureStore::Survey::isRunning())
        return cut;
    m_faces.append({image, side, cut});
    // A face per chip at each of the two sizes is all a row shows.
    while (m_faces.size() > 2 * m_chips.size() + 2)
        m_faces.removeFirst();
    return cut;
}

void ChipRow::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    m_beneath.paint(p);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int chosen = chosenIndex();
    // Made once per screen width, not on every frame of the turn.
    const double valueSize = m_look.valueTextSize * screenWidth;
    if (!m_valueFont || m_valueFontSize != valueSize) {
        m_valueFont = uiFont(QStringLiteral("dangrek"), valueSize, 900);
        m_valueFontSize = valueSize;
    }
    const QFont& valueFont = *m_valueFont;
    for (int i = 0; i < m_chips.size(); ++i) {
        const QRectF r = chipRect(i, chosen);
        const double out = m_look.ringWidth / 2 + 1;
        if (!e->region().intersects(r.adjusted(-out, -out, out, out).toAlignedRect()))
            continue; // a frame of the turn repaints one chip
        const QRectF local(-r.width() / 2, -r.height() / 2, r.width(), r.height());
        // At the chip's own size, so a frame only turns it.
        if (const QPixmap pm = face(m_chips[i].image, r.width()); !pm.isNull()) {
            const double margin = r.width() / (pm.width() - 2);
            const double degrees = i == chosen && m_spinningIndex == i ? turnProgress() * 360.0 : 0.0;
            pictures::inRowBands(p, r.adjusted(-2 * margin, -2 * margin, 2 * margin, 2 * margin), [&] {
                p.translate(r.center());
                p.rotate(degrees);
                p.drawPixmap(local.adjusted(-margin, -margin, margin, margin), pm, QRectF(pm.rect()));
            });
            p.save();
        } else {
            p.save();
            p.translate(r.center());
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath circle;
            circle.addEllipse(local);
            p.fillPath(circle, QColor(0xC6, 0x28, 0x28));
        }
        p.restore();
        if (i == chosen)
            paintChosenOverlay(p, i, r, valueFont);
        else
            paintOverlay(p, i, false, r, valueFont);
    }
}

void ChipRow::paintOverlay(QPainter& p, int index, bool chosen, const QRectF& r, const QFont& font) const {
    if (chosen) {
        // A circle looks the same at every angle: drawn upright, as the turned one would be.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::yellow, m_look.ringWidth));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r);
        p.restore();
    }
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, QString::number(m_chips[index].value));
}

void ChipRow::paintChosenOverlay(QPainter& p, int index, const QRectF& r, const QFont& font) {
    const qreal dpr = devicePixelRatioF();
    const int value = m_chips[index].value;
    if (m_overlay.index != index || m_overlay.rect != r || m_overlay.value != value || m_overlay.dpr != dpr ||
        m_overlay.pixmap.isNull()) {
        const double out = m_look.ringWidth / 2 + 2;
        const QRect area = r.adjusted(-out, -out, out, out).toAlignedRect();
        QPixmap pm(area.size() * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter op(&pm);
        // Whole-pixel offset: the overlay's pixels land where drawing directly puts them.
        op.translate(-area.topLeft());
        paintOverlay(op, index, true, r, font);
        op.end();
        m_overlay = {index, r, value, dpr, area.topLeft(), pm};
    }
    const QRectF shown(m_overlay.at, m_overlay.pixmap.deviceIndependentSize());
    pictures::inRowBands(p, shown, [&] { p.drawPixmap(m_overlay.at, m_overlay.pixmap); });
}

} // namespace vg
