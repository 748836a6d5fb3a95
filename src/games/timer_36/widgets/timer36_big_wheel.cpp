#include "games/timer_36/widgets/timer36_big_wheel.h"

#include "framework/environment.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/widgets/wheel_spin.h"

#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vg {

namespace {

constexpr double twoPi = 2 * std::numbers::pi;

Millis schedulerNow() {
    return env().scheduler ? env().scheduler->now() : Millis(0);
}

// The premultiplied pixel of `image` at (x, y), interpolated between its four neighbours;
// transparent outside.
quint32 bilinear(const QImage& image, double x, double y) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    double sum[4] = {0, 0, 0, 0};
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int px = x0 + dx, py = y0 + dy;
            if (px < 0 || py < 0 || px >= image.width() || py >= image.height())
                continue;
            const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            const quint32 v = reinterpret_cast<const quint32*>(image.constScanLine(py))[px];
            for (int c = 0; c < 4; ++c)
                sum[c] += weight * double((v >> (8 * c)) & 0xff);
        }
    quint32 out = 0;
    for (int c = 0; c < 4; ++c)
        out |= quint32(std::clamp(int(std::lround(sum[c])), 0, 255)) << (8 * c);
    return out;
}

// A premultiplied pixel at `coverage` / 255 of its strength.
quint32 scaled(quint32 v, quint32 coverage) {
    const quint32 rb = (((v & 0x00ff00ff) * coverage + 0x00800080) >> 8) & 0x00ff00ff;
    const quint32 ag = ((((v >> 8) & 0x00ff00ff) * coverage + 0x00800080) >> 8) & 0x00ff00ff;
    return rb | (ag << 8);
}

} // namespace

Timer36BigWheel::Timer36BigWheel(Timer36Controller* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_started(schedulerNow()) {
    setObjectName(QStringLiteral("bigWheel"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The ball element: its state and its hooks; this widget draws it.
    m_ball = new WheelSpins(controller, QString::fromLatin1(Timer36Wheel::image), 0, this);
    m_ball->hide();
    // The ball's start reaches it through the controller, which notifies after it: the frames
    // follow it from then on.
    if (m_controller)
        connect(m_controller, &Observable::changed, this, [this] {
            if (m_ball->machine().isAnimating())
                follow();
        });
}

Timer36BigWheel::~Timer36BigWheel() {
    m_frames.stop();
}

void Timer36BigWheel::relayout(const timer36::Timer36ViewLayout& layout, QPointF origin) {
    m_layout = layout;
    m_ball->setWheelSize(layout.ballWheel.width());
    const QSize natural = PictureStore::instance().naturalSize(QString::fromLatin1(pointerImage));
    const double aspect =
        natural.isValid() && natural.height() > 0 ? double(natural.width()) / natural.height() : 0.7;
    m_layout.pointer.setWidth(m_layout.pointer.height() * aspect);
    m_layout.pointer.moveLeft(m_layout.bigWheelBox.center().x() - m_layout.pointer.width() / 2);

    const QTransform tilt = m_layout.bigWheelTilt().toTransform();
    const QRect onPage = tilt.mapRect(m_layout.bigWheelBox).toAlignedRect().adjusted(-1, -1, 1, 1);
    setGeometry(onPage.translated(-origin.toPoint()));
    m_toWidget = tilt * QTransform::fromTranslate(-onPage.left(), -onPage.top());
    // What lay beneath is the page's to give again; tables of another size are of no use.
    if (!isPrepared())
        m_tables.reset();
    makeFrame();
    update();
}

double Timer36BigWheel::idleAngle() const {
    return timer36::idleTurn((schedulerNow() - m_started).count());
}

double Timer36BigWheel::drawnAngle() const {
    return m_shown.value_or(0);
}

QSize Timer36BigWheel::Tables::Key::device() const {
    return QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
}

Timer36BigWheel::Tables::Key Timer36BigWheel::tablesKey() const {
    return {m_layout.w, m_layout.h, devicePixelRatioF(), size()};
}

bool Timer36BigWheel::isPrepared() const {
    return m_tables && m_tables->key == tablesKey();
}

void Timer36BigWheel::prepare() {
    const Tables::Key key = tablesKey();
    if (isPrepared() || m_asked == key)
        return;
    m_asked = key;
    PictureStore::instance().offUiThread(
        this, [key, layout = m_layout, toWidget = m_toWidget] { return Tables::make(key, layout, toWidget); },
        [this](Tables tables) {
            if (m_asked == tables.key)
                m_asked.reset();
            // Made for a layout that has gone meanwhile: the next paint asks again.
            if (!(tables.key == tablesKey()))
                return;
            install(std::move(tables));
            follow();
            emit prepared();
        });
}

void Timer36BigWheel::setBackdrop(const QImage& backdrop) {
    makeFrame(backdrop);
    update();
}

bool Timer36BigWheel::paintsItsWholeRect() const {
    return testAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {
// A copy from the UI thread's heap: a worker's heap keeps what is freed into it.
template <class T> QVector<T> ownCopy(const QVector<T>& made) {
    return QVector<T>(made.cbegin(), made.cend());
}
} // namespace

void Timer36BigWheel::install(Tables tables) {
    tables.polar = ownCopy(tables.polar);
    tables.ringStart = ownCopy(tables.ringStart);
    tables.ringSteps = ownCopy(tables.ringSteps);
    tables.ringFirst = ownCopy(tables.ringFirst);
    tables.pixels = ownCopy(tables.pixels);
    tables.angles = ownCopy(tables.angles);
    tables.edges = ownCopy(tables.edges);
    tables.pointer = tables.pointer.copy();
    m_tables = std::move(tables);
    makeFrame();
    update();
}

// The frame the turns are composed on: `backdrop` where it is one of the frame's size, else
// clear. Every turn writes the same pixels; the rest stays as made, so of the backdrop only
// what the rim blends with is kept apart.
void Timer36BigWheel::makeFrame(const QImage& backdrop) {
    m_composed.reset();
    m_underEdges.clear();
    const bool opaque = m_tables && backdrop.size() == m_tables->device &&
                        backdrop.format() == QImage::Format_RGB32 &&
                        backdrop.bytesPerLine() == backdrop.width() * 4;
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
    if (!m_tables) {
        m_frame = QImage();
        return;
    }
    if (opaque) {
        // Shared until the first turn writes to it, which copies it only if the caller kept it.
        m_frame = backdrop;
        const auto* base = reinterpret_cast<const quint32*>(m_frame.constBits());
        m_underEdges.reserve(m_tables->edges.size());
        for (const Tables::Edge& e : m_tables->edges)
            m_underEdges.append(base[e.pixel]);
    } else {
        m_frame = QImage(m_tables->device, QImage::Format_ARGB32_Premultiplied);
        m_frame.fill(Qt::transparent);
    }
    m_frame.setDevicePixelRatio(devicePixelRatioF());
}

double Timer36BigWheel::quantized(double radians) const {
    // To the outer ring's steps: a turn finer than that shows nothing new.
    const int steps = m_tables ? std::max(1, m_tables->outerSteps) : 1;
    const double step = twoPi / steps;
    const double q = std::round(radians / step) * step;
    return q >= twoPi ? q - twoPi : q;
}

void Timer36BigWheel::compose(double turn) {
    m_composed = turn;
    const Tables& t = *m_tables;
    if (t.ringFirst.isEmpty() || m_frame.isNull())
        return;
    // Per ring, its own steps' share of the turn: angle a shows step a - offset of the ring.
    const int rings = int(t.ringSteps.size());
    QVarLengthArray<quint16, 1024> offsets(rings);
    for (int r = 0; r < rings; ++r)
        offsets[r] = quint16(int(std::lround(turn / twoPi * t.ringSteps[r])) % t.ringSteps[r]);
    const auto turned = [&](const Tables::Texel& texel) {
        const int step = texel.angle - offsets[texel.ring];
        return t.ringStart[texel.ring] + quint32(step < 0 ? step + t.ringSteps[texel.ring] : step);
    };
    auto* out = reinterpret_cast<quint32*>(m_frame.bits());
    const quint32* polar = t.polar.constData();
    const quint32* pixels = t.pixels.constData();
    const quint16* angles = t.angles.constData();
    for (int r = 0; r < rings; ++r) {
        // Round the ring in order of angle: those short of the offset wrap back from the end.
        const quint16 offset = offsets[r];
        const quint32 first = t.ringFirst[r], last = t.ringFirst[r + 1];
        const auto split = quint32(std::lower_bound(angles + first, angles + last, offset) - angles);
        const quint32* wrapped = polar + t.ringStart[r] + t.ringSteps[r] - offset;
        for (quint32 i = first; i < split; ++i)
            out[pixels[i]] = wrapped[angles[i]];
        // Unsigned: it comes back within the ring once an angle of at least the offset is added.
        const quint32 ahead = t.ringStart[r] - offset;
        for (quint32 i = split; i < last; ++i)
            out[pixels[i]] = polar[ahead + angles[i]];
    }
    // The rim and whatever is not opaque, over the backdrop (or clear).
    const quint32* base = m_underEdges.isEmpty() ? nullptr : m_underEdges.constData();
    for (qsizetype i = 0; i < t.edges.size(); ++i) {
        const Tables::Edge& e = t.edges[i];
        quint32 v = polar[turned(e.texel)];
        if (e.coverage != 255)
            v = scaled(v, e.coverage);
        const quint32 alpha = v >> 24;
        out[e.pixel] = alpha == 255 || !base ? v : v + scaled(base[i], 255 - alpha);
    }
}

Timer36BigWheel::Tables Timer36BigWheel::Tables::make(const Key& key,
                                                      const timer36::Timer36ViewLayout& layout,
                                                      const QTransform& toWidget) {
    Tables t;
    t.key = key;
    const double dpr = key.dpr;
    t.device = key.device();
    const double radius = std::max(layout.disc.width(), layout.ballWheel.width()) / 2;
    if (t.device.isEmpty() || radius <= 0)
        return t;
    DecodedPictures pictures;

    // The disc upright, in device pixels about its centre: the red disc and the wheel picture.
    const double deviceRadius = radius * dpr;
    const int rings = int(std::ceil(deviceRadius));
    QImage upright(2 * rings, 2 * rings, QImage::Format_ARGB32_Premultiplied);
    upright.fill(Qt::transparent);
    {
        QPainter p(&upright);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.translate(rings, rings);
        p.scale(dpr, dpr);
        p.translate(-layout.bigWheelBox.center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Qt::red));
        p.drawEllipse(layout.disc);
        pictures.draw(p, layout.ballWheel, QString::fromLatin1(Timer36Wheel::image));
    }
    // Each ring as many steps as its circumference has pixels.
    t.ringStart.resize(rings);
    t.ringSteps.resize(rings);
    QVector<bool> ringOpaque(rings, true);
    for (int ring = 0; ring < rings; ++ring) {
        const double rho = ring + 0.5;
        const int steps = std::max(8, int(std::ceil(twoPi * rho)));
        t.ringStart[ring] = quint32(t.polar.size());
        t.ringSteps[ring] = quint16(steps);
        t.polar.resize(t.polar.size() + steps);
        quint32* row = t.polar.data() + t.ringStart[ring];
        for (int step = 0; step < steps; ++step) {
            const double phi = (step + 0.5) * twoPi / steps;
            const quint32 v =
                bilinear(upright, rings + rho * std::sin(phi) - 0.5, rings - rho * std::cos(phi) - 0.5);
            row[step] = v;
            ringOpaque[ring] = ringOpaque[ring] && (v >> 24) == 255;
        }
    }
    t.outerSteps = t.ringSteps[rings - 1];

    // Which ring and angle each pixel of the tilted disc shows.
    bool invertible = false;
    const QTransform back = toWidget.inverted(&invertible);
    if (!invertible)
        return t;
    const QPointF centre = layout.bigWheelBox.center();
    const int stride = t.device.width(); // the frame's rows are packed (4-byte pixels)
    struct Inside {
        quint32 pixel;
        Texel texel;
    };
    QVector<Inside> inside;
    for (int y = 0; y < t.device.height(); ++y)
        for (int x = 0; x < t.device.width(); ++x) {
            const QPointF q = back.map(QPointF((x + 0.5) / dpr, (y + 0.5) / dpr)) - centre;
            const double r = std::hypot(q.x(), q.y()) * dpr;
            if (!(r < deviceRadius))
                continue;
            double theta = std::atan2(q.x(), -q.y());
            if (theta < 0)
                theta += twoPi;
            const int ring = std::min(rings - 1, int(r));
            const int steps = t.ringSteps[ring];
            const Texel texel{quint16(ring), quint16(std::min(steps - 1, int(theta / twoPi * steps)))};
            const auto coverage = quint8(std::lround(std::clamp(deviceRadius - r, 0.0, 1.0) * 255));
            const quint32 pixel = quint32(y * stride + x);
            if (coverage != 255 || !ringOpaque[ring])
                t.edges.append({pixel, texel, coverage});
            else
                inside.append({pixel, texel});
        }
    // Round each ring in order: the look-ups of a turn then follow the polar picture, which
    // costs far less than reading it in the order of the frame's rows.
    std::sort(inside.begin(), inside.end(), [](const Inside& a, const Inside& b) {
        return a.texel.ring != b.texel.ring ? a.texel.ring < b.texel.ring : a.texel.angle < b.texel.angle;
    });
    t.ringFirst.resize(rings + 1);
    t.pixels.reserve(inside.size());
    t.angles.reserve(inside.size());
    int ring = 0;
    for (const Inside& i : inside) {
        while (ring <= i.texel.ring)
            t.ringFirst[ring++] = quint32(t.pixels.size());
        t.pixels.append(i.pixel);
        t.angles.append(i.texel.angle);
    }
    while (ring <= rings)
        t.ringFirst[ring++] = quint32(t.pixels.size());

    // The pointer, tilted once: it does not turn.
    const QString pointer = QString::fromLatin1(pointerImage);
    t.pointerBox = toWidget.mapRect(layout.pointer).toAlignedRect().adjusted(-1, -1, 1, 1);
    t.pointer = QImage((QSizeF(t.pointerBox.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    t.pointer.setDevicePixelRatio(dpr);
    t.pointer.fill(Qt::transparent);
    if (!t.pointer.isNull()) {
        QPainter p(&t.pointer);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setTransform(toWidget * QTransform::fromTranslate(-t.pointerBox.left(), -t.pointerBox.top()));
        pictures.draw(p, layout.pointer, pointer);
    }

    // What a turn repaints when the widget is clear round the disc: the tilted disc (with a
    // little room for its rim) and the pointer drawn over it, not the corners of the box.
    const double rim = radius + 3;
    QPainterPath outline;
    outline.addEllipse(layout.bigWheelBox.center(), rim, rim);
    t.turning = (QRegion(toWidget.map(outline).toFillPolygon().toPolygon()) + t.pointerBox) &
                QRegion(QRect(QPoint(0, 0), key.size));
    return t;
}

QRegion Timer36BigWheel::turningArea() const {
    if (paintsItsWholeRect() || !m_tables)
        return rect();
    return m_tables->turning;
}

void Timer36BigWheel::paintEvent(QPaintEvent*) {
    if (!isPrepared()) {
        // Nothing yet: the widget is transparent until its tables are in.
        prepare();
        return;
    }
    const double turn = quantized(idleAngle());
    if (m_composed != turn)
        compose(turn);
    m_shown = turn;
    m_ballDrawn = m_ball->machine().rotationDegrees();
    ++m_framesDrawn;

    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_frame);
    p.setRenderHint(QPainter::Antialiasing);
    // The ball over its wheel, turning with the disc.
    p.setTransform(QTransform::fromTranslate(m_layout.ballWheel.left(), m_layout.ballWheel.top()) *
                   m_layout.discTurn(turn).toTransform() * m_toWidget);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(m_ball->ballRect());
    p.resetTransform();
    if (!m_tables->pointer.isNull())
        p.drawImage(m_tables->pointerBox.topLeft(), m_tables->pointer);
}

void Timer36BigWheel::onFrame() {
    if (m_disposed)
        return;
    if (!isPrepared()) {
        // The frames follow again once the tables are in.
        m_frames.stop();
        prepare();
        return;
    }
    if (!m_shown) {
        update();
        return;
    }
    // While the ball runs, and once more where it comes to rest; else at each step of the turn.
    constexpr double step = idleStepDegrees * std::numbers::pi / 180;
    // How far the turn is past what was drawn (a rounding may leave it a little behind).
    double ahead = std::fmod(idleAngle() - *m_shown + 2 * twoPi, twoPi);
    if (ahead > std::numbers::pi)
        ahead -= twoPi;
    const bool running = m_ball->machine().isAnimating();
    const bool stepDue = std::abs(ahead) >= step;
    if (running || m_ballDrawn != m_ball->machine().rotationDegrees() || stepDue)
        update(turningArea());
    if (running)
        return;
    // At rest the clock passes this widget by until its next step is due.
    constexpr double radiansPerMs = 85 * twoPi / (1500 * 1000);
    const double left = stepDue ? step : step - ahead;
    m_frames.sleepUntil(FrameClock::of(this)->now() + Millis(qint64(std::ceil(left / radiansPerMs))));
}

void Timer36BigWheel::follow() {
    if (m_disposed || !isVisible()) {
        m_frames.stop();
        return;
    }
    if (m_frames.isActive())
        m_frames.sleepUntil(Millis(0)); // on the next frame
    else
        m_frames = FrameClock::of(this)->subscribe([this] { onFrame(); });
}

void Timer36BigWheel::showEvent(QShowEvent*) {
    follow();
}

void Timer36BigWheel::hideEvent(QHideEvent*) {
    m_frames.stop();
}

void Timer36BigWheel::dispose() {
    m_disposed = true;
    m_frames.stop();
    m_ball->dispose();
}

} // namespace vg
