#include "framework/picture_animation.h"

#include <QPainter>

#include <cmath>

namespace vg {

PictureAnimation::PictureAnimation(QWidget* owner, QString path) : m_owner(owner), m_path(std::move(path)) {}

bool PictureAnimation::isValid() const {
    return PictureStore::instance().naturalSize(m_path).isValid();
}

void PictureAnimation::showIn(const QList<QRectF>& areas) {
    if (!m_owner || areas.isEmpty()) {
        stop();
        return;
    }
    const qreal dpr = m_owner->devicePixelRatioF();
    const QSizeF shown = areas.first().size() * dpr;
    m_frames = PictureStore::instance().frames(
        m_path, QSize(int(std::lround(shown.width())), int(std::lround(shown.height()))), m_owner);
    for (const QRectF& r : m_areas)
        repaint(r);
    m_areas = areas;
    if (!m_frames || m_frames->isEmpty()) {
        m_tick.stop();
        return;
    }
    if (!m_tick.isActive()) {
        FrameClock* clock = FrameClock::of(m_owner);
        m_startedAt = clock->now();
        m_shownFrame = 0;
        // A single frame never changes: nothing to wake for. Else the clock wakes it at each
        // change of frame and not between.
        if (const qint64 next = m_frames->nextChangeAfter(0); next >= 0)
            m_tick = clock->subscribeAt(m_startedAt + Millis(next), [this] { onFrame(); });
    }
    for (const QRectF& r : m_areas)
        repaint(r);
}

void PictureAnimation::repaint(const QRectF& area) {
    if (m_repaint)
        m_repaint(area.toAlignedRect());
    else if (m_owner)
        m_owner->update(area.toAlignedRect());
}

void PictureAnimation::stop() {
    m_tick.stop();
    if (m_owner)
        for (const QRectF& r : m_areas)
            repaint(r);
    m_areas.clear();
    m_shownFrame = -1;
}

qint64 PictureAnimation::elapsed() const {
    // While it runs, on the clock it runs on: looking the page's clock up costs more than a paint.
    return m_owner ? (m_tick.clockOr(m_owner)->now() - m_startedAt).count() : 0;
}

int PictureAnimation::currentFrameNumber() const {
    if (!m_frames || m_frames->isEmpty() || m_areas.isEmpty())
        return -1;
    const QPixmap& f = m_frames->frameAt(elapsed());
    for (int i = 0; i < m_frames->frames.size(); ++i)
        if (&m_frames->frames.at(i) == &f)
            return i;
    return -1;
}

QPixmap PictureAnimation::currentFrame() const {
    if (!m_frames || m_areas.isEmpty())
        return {};
    return m_frames->frameAt(elapsed());
}

void PictureAnimation::paint(QPainter& p, const QRectF& where) const {
    const QPixmap f = currentFrame();
    if (!f.isNull())
        p.drawPixmap(where, f, QRectF(f.rect()));
}

void PictureAnimation::onFrame() {
    if (!m_owner || !m_frames)
        return;
    const int now = currentFrameNumber();
    if (now != m_shownFrame) {
        m_shownFrame = now;
        for (const QRectF& r : m_areas)
            repaint(r);
    }
    // Asleep until the next change; once the loops are done nothing changes again.
    const qint64 next = m_frames->nextChangeAfter(elapsed());
    if (next < 0)
        m_tick.stop();
    else
        m_tick.sleepUntil(m_startedAt + Millis(next));
}

} // namespace vg
