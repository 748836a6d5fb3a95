#include "games/timer_36/widgets/timer36_big_wheel.h"

#include "framework/environment.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/widgets/wheel_spin.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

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
    m_origin = origin;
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
    m_tablesValid = false;
    m_composed = -1;
    update();
}

double Timer36BigWheel::idleAngle() const {
    return timer36::idleTurn((schedulerNow() - m_started).count());
}

double Timer36BigWheel::drawnAngle() const {
    return m_steps > 0 && m_shown >= 0 ? twoPi * m_shown / m_steps : 0;
}

int Timer36BigWheel::offsetFor(double radians) const {
    if (m_steps <= 0)
        return 0;
    return int(std::lround(radians / twoPi * m_steps)) % m_steps;
}

void Timer36BigWheel::buildTables() {
    m_tablesValid = true;
    m_texels.clear();
    m_polar.clear();
    const double dpr = devicePixelRatioF();
    const QSize device(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    m_frame = QImage(device, QImage::Format_ARGB32_Premultiplied);
    m_frame.setDevicePixelRatio(dpr);
    m_frame.fill(Qt::transparent);
    const double radius = std::max(m_layout.disc.width(), m_layout.ballWheel.width()) / 2;
    if (device.isEmpty() || radius <= 0)
        return;

    // The disc upright, in device pixels about its centre: the red disc and the wheel picture.
    const double deviceRadius = radius * dpr;
    m_rings = int(std::ceil(deviceRadius));
    m_steps = std::max(8, int(std::ceil(twoPi * deviceRadius)));
    QImage upright(2 * m_rings, 2 * m_rings, QImage::Format_ARGB32_Premultiplied);
    upright.fill(Qt::transparent);
    {
        QPainter p(&upright);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.translate(m_rings, m_rings);
        p.scale(dpr, dpr);
        const QPointF c = m_layout.bigWheelBox.center();
        p.translate(-c);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Qt::red));
        p.drawEllipse(m_layout.disc);
        pictures::draw(p, m_layout.ballWheel, QString::fromLatin1(Timer36Wheel::image));
    }
    m_polar.resize(qsizetype(m_rings) * m_steps);
    for (int ring = 0; ring < m_rings; ++ring) {
        const double rho = ring + 0.5;
        for (int step = 0; step < m_steps; ++step) {
            const double phi = (step + 0.5) * twoPi / m_steps;
            m_polar[qsizetype(ring) * m_steps + step] =
                bilinear(upright, m_rings + rho * std::sin(phi) - 0.5, m_rings - rho * std::cos(phi) - 0.5);
        }
    }

    // Which ring and angle each pixel of the tilted disc shows.
    bool invertible = false;
    const QTransform back = m_toWidget.inverted(&invertible);
    if (!invertible)
        return;
    const QPointF centre = m_layout.bigWheelBox.center();
    const int stride = int(m_frame.bytesPerLine() / 4);
    m_texels.reserve(qsizetype(device.width()) * device.height() / 2);
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x) {
            const QPointF q = back.map(QPointF((x + 0.5) / dpr, (y + 0.5) / dpr)) - centre;
            const double r = std::hypot(q.x(), q.y()) * dpr;
            if (!(r < deviceRadius))
                continue;
            double theta = std::atan2(q.x(), -q.y());
            if (theta < 0)
                theta += twoPi;
            const int step = std::min(m_steps - 1, int(theta / twoPi * m_steps));
            const int ring = std::min(m_rings - 1, int(r));
            const double edge = std::clamp(deviceRadius - r, 0.0, 1.0);
            m_texels.append({quint32(y * stride + x), quint32(ring * m_steps), quint16(step),
                             quint8(std::lround(edge * 255))});
        }

    // The pointer, tilted once: it does not turn.
    const QString pointer = QString::fromLatin1(pointerImage);
    m_pointerBox = m_toWidget.mapRect(m_layout.pointer).toAlignedRect().adjusted(-1, -1, 1, 1);
    m_pointer = QImage((QSizeF(m_pointerBox.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_pointer.setDevicePixelRatio(dpr);
    m_pointer.fill(Qt::transparent);
    if (!m_pointer.isNull()) {
        QPainter p(&m_pointer);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        p.setTransform(m_toWidget * QTransform::fromTranslate(-m_pointerBox.left(), -m_pointerBox.top()));
        pictures::draw(p, m_layout.pointer, pointer);
    }

    // What a turn repaints: the tilted disc (with a little room for its rim) and the pointer
    // drawn over it, not the corners of the box.
    const double rim = radius + 3;
    QPainterPath outline;
    outline.addEllipse(m_layout.bigWheelBox.center(), rim, rim);
    m_turning =
        (QRegion(m_toWidget.map(outline).toFillPolygon().toPolygon()) + m_pointerBox) & QRegion(rect());
}

void Timer36BigWheel::compose(int offset) {
    // Every turn writes the same pixels: the rest of the frame stays as it was made, clear.
    m_composed = offset;
    if (m_texels.isEmpty())
        return;
    auto* out = reinterpret_cast<quint32*>(m_frame.bits());
    const quint32* polar = m_polar.constData();
    const int steps = m_steps;
    for (const Texel& t : std::as_const(m_texels)) {
        int angle = int(t.angle) - offset;
        if (angle < 0)
            angle += steps;
        const quint32 v = polar[t.ring + quint32(angle)];
        out[t.pixel] = t.coverage == 255 ? v : scaled(v, t.coverage);
    }
}

void Timer36BigWheel::paintEvent(QPaintEvent*) {
    if (!m_tablesValid)
        buildTables();
    const int offset = offsetFor(idleAngle());
    if (offset != m_composed)
        compose(offset);
    m_shown = offset;
    m_ballDrawn = m_ball->machine().rotationDegrees();
    ++m_framesDrawn;

    QPainter p(this);
    p.drawImage(QPointF(0, 0), m_frame);
    p.setRenderHint(QPainter::Antialiasing);
    // The ball over its wheel, turning with the disc.
    const double turn = drawnAngle();
    p.setTransform(QTransform::fromTranslate(m_layout.ballWheel.left(), m_layout.ballWheel.top()) *
                   m_layout.discTurn(turn).toTransform() * m_toWidget);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(m_ball->ballRect());
    p.resetTransform();
    if (!m_pointer.isNull())
        p.drawImage(m_pointerBox.topLeft(), m_pointer);
}

void Timer36BigWheel::onFrame() {
    if (m_disposed)
        return;
    if (m_shown < 0 || !m_tablesValid) {
        update();
        return;
    }
    // While the ball runs, and once more where it comes to rest; else at each step of the turn.
    const int step = std::max(1, int(std::lround(m_steps * idleStepDegrees / 360)));
    const int moved = std::abs(offsetFor(idleAngle()) - m_shown);
    const bool running = m_ball->machine().isAnimating();
    if (running || m_ballDrawn != m_ball->machine().rotationDegrees() ||
        std::min(moved, m_steps - moved) >= step)
        update(m_turning);
    if (running)
        return;
    // At rest the clock is left alone until the next step is due.
    m_frames.stop();
    if (m_wakeScheduled || !env().scheduler)
        return;
    m_wakeScheduled = true;
    constexpr double degreesPerMs = 85 * 360.0 / (1500 * 1000);
    env().scheduler->after(Millis(qint64(std::ceil(idleStepDegrees / degreesPerMs))), this, [this] {
        m_wakeScheduled = false;
        follow();
    });
}

void Timer36BigWheel::follow() {
    if (m_disposed || !isVisible()) {
        m_frames.stop();
        return;
    }
    if (!m_frames.isActive())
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
