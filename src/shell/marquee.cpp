#include "shell/marquee.h"

#include "framework/environment.h"
#include "framework/picture_store.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace vg {

Marquee::Marquee(QString text, QFont font, QColor color, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_font(std::move(font)), m_color(color),
      m_origin(FrameClock::of(this)->now()) {
    const QFontMetricsF fm(m_font);
    m_passDistance = fm.horizontalAdvance(m_text) + blankSpace;
    // Its glyphs may reach a pixel beyond the line's own height.
    m_lineHeight = int(std::ceil(fm.ascent() + fm.descent())) + 2;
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

namespace {

// Where `glyph` (drawn alone on transparent) has any coverage.
QRect coverageOf(const QImage& glyph) {
    QRect covered;
    for (int y = 0; y < glyph.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(glyph.constScanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(line[x]))
                covered |= QRect(x, y, 1, 1);
    }
    return covered;
}

bool overlap(const QImage& a, const QRect& aCovered, const QImage& b, const QRect& bCovered) {
    const QRect both = aCovered & bCovered;
    for (int y = both.top(); y <= both.bottom(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = both.left(); x <= both.right(); ++x)
            if (qAlpha(la[x]) && qAlpha(lb[x]))
                return true;
    }
    return false;
}

} // namespace

int Marquee::layerMargin() const {
    return m_lineHeight;
}

// Each copy's glyphs go into layers: none overlaps another of its layer, and each lies in a
// later layer than every glyph before it that it overlaps. Laid on the background one after
// another, the layers blend each pixel as the glyphs drawn one after another would: a frame
// copies each layer (two for the lobby's line) instead of blitting every glyph of every copy.
void Marquee::drawLayers() {
    const qreal dpr = devicePixelRatioF();
    m_layers.clear();
    m_layersFor = QSize(width(), height());
    QTextLayout layout(m_text, m_font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
            QGlyphRun one = run;
            one.setGlyphIndexes({run.glyphIndexes().at(i)});
            one.setPositions({run.positions().at(i)});
            glyphs.append(one);
        }
    const int margin = layerMargin();
    const QSize layerSize(width() + int(std::ceil(m_passDistance)) + 2 * margin, m_lineHeight);
    const QSize copySize(int(std::ceil(m_passDistance)) + 2 * margin, m_lineHeight);
    const auto transparent = [dpr](QSize logical) {
        QImage image(pictures::deviceSize(QSizeF(logical), dpr), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        return image;
    };
    // The copies where the old way drew them, `margin` in from the layers' left edge.
    for (double x = margin; x < layerSize.width() - margin; x += m_passDistance) {
        // Each glyph alone, on whole pixels from its place in the layers: the same coverage.
        const double left = std::floor(x) - margin;
        QList<QImage> alone;
        QList<QRect> covered;
        QList<int> layerOf;
        for (const QGlyphRun& glyph : glyphs) {
            QImage image = transparent(copySize);
            QPainter g(&image);
            g.setPen(m_color);
            g.drawGlyphRun(QPointF(x - left, 0), glyph);
            g.end();
            int layer = 0;
            const QRect c = coverageOf(image);
            for (qsizetype i = 0; i < alone.size(); ++i)
                if (layerOf[i] + 1 > layer && overlap(alone[i], covered[i], image, c))
                    layer = layerOf[i] + 1;
            while (m_layers.size() <= layer)
                m_layers.append(transparent(layerSize));
            QPainter l(&m_layers[layer]);
            l.setPen(m_color);
            l.drawGlyphRun(QPointF(x, 0), glyph);
            alone.append(std::move(image));
            covered.append(c);
            layerOf.append(layer);
        }
    }
}

void Marquee::resizeEvent(QResizeEvent*) {
    m_layers.clear();
}

void Marquee::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_beneath.paint(p);
    if (m_layers.isEmpty() || m_layersFor != size() ||
        m_layers.first().devicePixelRatio() != devicePixelRatioF())
        drawLayers();
    // Where the latest frame put it: a repaint for another reason shows what is on screen.
    const double offset = m_frames.isActive() ? m_shownOffset : shownOffsetAt(elapsedSeconds());
    // The line's top at the strip's, its first copy `startPadding` in, less the offset: on whole
    // device pixels, so the layers are copied, not resampled.
    const QPointF at(startPadding - offset - layerMargin(), 0);
    for (const QImage& layer : m_layers)
        p.drawImage(at, layer);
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
