#include "shell/marquee.h"

#include "framework/environment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vg {

Marquee::Marquee(QString text, QFont font, QColor color, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_font(std::move(font)), m_color(color),
      m_origin(FrameClock::of(this)->now()) {
    const QFontMetricsF fm(m_font);
    m_passDistance = fm.horizontalAdvance(m_text) + blankSpace;
    // Its glyphs may reach a pixel beyond the line's own height.
    m_lineHeight = int(std::ceil(fm.ascent() + fm.descent())) + 2;
    m_line.setText(m_text);
    m_line.setTextFormat(Qt::PlainText);
    m_line.setPerformanceHint(QStaticText::AggressiveCaching);
    m_line.prepare(QTransform(), m_font);
}

double Marquee::elapsedSeconds() const {
    return double((m_frames.clockOr(this)->now() - m_origin).count()) / 1000.0;
}

QRect Marquee::textBand() const {
    // The line's own height, not the strip's.
    return QRect(0, 0, width(), m_lineHeight).intersected(rect());
}

void Marquee::setBackdrop(std::function<void(QPainter&)> beneath) {
    m_beneath.set(this, std::move(beneath));
}

bool Marquee::resting(double seconds) const {
    return std::fmod(std::max(0.0, seconds), passDuration() + pauseS) >= passDuration();
}

double Marquee::passDistance() const {
    return m_passDistance;
}

double Marquee::passDuration() const {
    // Cruising at `velocity`, minus what the ramps at either end lose.
    return passDistance() / velocity + (accelerationS + decelerationS) / 2;
}

double Marquee::offsetAt(double seconds) const {
    const double d = passDistance();
    const double cycle = passDuration() + pauseS;
    const double t = std::fmod(std::max(0.0, seconds), cycle);
    const double run = passDuration();
    if (t >= run)
        return 0; // resting, the next pass starts where this one began
    const double v = velocity;
    const double accelDist = v * accelerationS / 2;
    const double decelStart = run - decelerationS;
    if (t < accelerationS)
        return v * t * t / (2 * accelerationS);
    if (t < decelStart)
        return accelDist + v * (t - accelerationS);
    const double u = t - decelStart; // ease-out: speed falls linearly to zero
    const double before = accelDist + v * (decelStart - accelerationS);
    const double offset = before + v * u - v * u * u / (2 * decelerationS);
    return std::min(offset, d);
}

double Marquee::shownOffsetAt(double seconds) const {
    const double dpr = devicePixelRatioF();
    return std::round(offsetAt(seconds) * dpr) / dpr;
}

Millis Marquee::nextMoveAfter(Millis now, double shown) const {
    const Millis step = m_frames.clockOr(this)->interval();
    const double t0 = double((now - m_origin).count()) / 1000.0;
    const double cycle = passDuration() + pauseS;
    const double passEnd = t0 - std::fmod(std::max(0.0, t0), cycle) + passDuration();
    Millis at = now + step;
    // Frame by frame: a pass is a few hundred frames at most, and this looks ahead only while
    // the text creeps.
    while (double((at - m_origin).count()) / 1000.0 < passEnd) {
        if (shownOffsetAt(double((at - m_origin).count()) / 1000.0) != shown)
            return at;
        at += step;
    }
    return at;
}

void Marquee::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_beneath.paint(p);
    p.setFont(m_font);
    p.setPen(m_color);
    const double d = passDistance();
    // Where the latest frame put it: a repaint for another reason shows what is on screen.
    const double offset = m_frames.isActive() ? m_shownOffset : shownOffsetAt(elapsedSeconds());
    // The line's top at the strip's: its baseline one ascent down, as the text sits.
    for (double x = startPadding - offset; x < width(); x += d)
        p.drawStaticText(QPointF(x, 0), m_line);
}

void Marquee::follow() {
    const double t = elapsedSeconds();
    if (!resting(t)) {
        if (!m_frames.isActive()) {
            m_shownOffset = shownOffsetAt(t);
            m_frames = FrameClock::of(this)->subscribe([this] {
                const Millis now = m_frames.clock()->now();
                const double t = double((now - m_origin).count()) / 1000.0;
                if (const double shown = shownOffsetAt(t); shown != m_shownOffset) {
                    m_shownOffset = shown;
                    // Painted and flushed in this wake-up: an update would post its request
                    // and wake the loop once more for it.
                    repaint(textBand());
                }
                if (resting(t))
                    follow(); // this frame drew the text at rest: off the clock until the next pass
                else
                    m_frames.sleepUntil(nextMoveAfter(now, m_shownOffset));
            });
        }
        return;
    }
    m_frames.stop();
    Scheduler* scheduler = env().scheduler;
    if (!scheduler)
        return;
    const double cycle = passDuration() + pauseS;
    const double untilNext = cycle - std::fmod(std::max(0.0, t), cycle);
    const Millis delay(std::max<long long>(1, std::llround(std::ceil(untilNext * 1000))));
    scheduler->after(delay, this, [this, generation = m_generation] {
        if (generation == m_generation)
            follow();
    });
}

void Marquee::stop() {
    m_frames.stop();
    ++m_generation;
}

void Marquee::showEvent(QShowEvent*) {
    stop();
    follow();
}
void Marquee::hideEvent(QHideEvent*) {
    stop();
}

} // namespace vg
