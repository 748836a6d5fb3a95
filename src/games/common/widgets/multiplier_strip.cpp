/*
 * Slides a row of badges by time instead of by counted frames: the position follows from the clock
 * time since the strip appeared, so a late frame skips ahead and does not slow the row. Showing
 * subscribes to the frame clock, each tick asks for a repaint, and painting turns the progress
 * into an offset and draws the badges that reach the window. Hiding keeps the last progress and
 * ends the subscription.
 */
#include "games/common/widgets/multiplier_strip.h"

#include "framework/picture_store.h"
#include "framework/screen_metrics.h"

#include <QPainter>

#include <cmath>

namespace vg {

MultiplierStrip::MultiplierStrip(QStringList images, Geometry geometry, QWidget* parent)
    : QWidget(parent), m_images(std::move(images)), m_geometry(geometry) {
    relayout();
}

double MultiplierStrip::progress() const {
    if (!m_slide.isActive())
        return m_progress;
    // 10000 ms after the start leaves 2000, a progress of 0.25 and an offset of -1000 px. The
    // remainder takes the sign of the dividend, so a clock behind the start is lifted by a cycle:
    // -500 becomes 7500.
    const long long t = (FrameClock::of(this)->now() - m_startedAt).count() % cycleMs;
    return double(t < 0 ? t + cycleMs : t) / cycleMs;
}

QList<PictureRequest> MultiplierStrip::pictureRequests() const {
    const QSize badge = pictures::deviceSize(
        QSizeF(m_geometry.badgeWidth * screenWidth, m_geometry.badgeHeight * screenWidth),
        devicePixelRatioF());
    QList<PictureRequest> all;
    for (const QString& image : m_images)
        all.append({image, badge});
    return all;
}

void MultiplierStrip::relayout() {
    // Heights are fractions of the screen width too, so the strip keeps its proportions on any
    // screen shape.
    setFixedSize(int(std::lround(m_geometry.windowWidth * screenWidth)),
                 int(std::lround(m_geometry.windowHeight * screenWidth)));
}

void MultiplierStrip::showEvent(QShowEvent*) {
    // Each appearance starts at the row's beginning.
    m_slide.stop();
    m_progress = 0;
    if (m_images.isEmpty())
        return;
    FrameClock* clock = FrameClock::of(this);
    m_startedAt = clock->now();
    m_slide = clock->subscribe([this] { update(); });
    update();
}

void MultiplierStrip::hideEvent(QHideEvent*) {
    // Read before the stop: once the subscription is inactive, progress() returns the stored
    // value, not the clock's.
    m_progress = progress();
    m_slide.stop();
}

void MultiplierStrip::paintEvent(QPaintEvent*) {
    if (m_images.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(rect());
    const double badgeW = m_geometry.badgeWidth * screenWidth;
    const double badgeH = m_geometry.badgeHeight * screenWidth;
    const double margin = m_geometry.margin * screenWidth;
    const double step = badgeW + 2 * margin;
    const double y = (height() - badgeH) / 2;
    double x = rowOffset(progress());
    for (int k = 0; k < repeats * int(m_images.size()); ++k, x += step) {
        const double left = x + margin;
        if (left + badgeW < 0)
            continue;
        // x only grows, so no later badge can reach the window either.
        if (left > width())
            break;
        // Each badge decoded once at its size and copied onto whole pixels.
        pictures::draw(p, QRectF(left, y, badgeW, badgeH), m_images[k % m_images.size()]);
    }
}

} // namespace vg
