#include "games/common/wheel/wheel_widget.h"

#include "framework/picture_store.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vg {

namespace {
// The picture cover-fitted into a square of `side` device pixels (its shorter side fills the
// square and the rest is cut off), inside the wheel's clear margin. A square picture is the
// store's own; another is cut once.
QPixmap coverSquare(const QString& path, int side, QObject* user) {
    PictureStore& store = PictureStore::instance();
    const QSize natural = store.naturalSize(path);
    if (side <= 0 || natural.width() <= 0 || natural.height() <= 0)
        return {};
    constexpr int margin = WheelWidget::pictureMargin;
    if (natural.width() == natural.height())
        return store.picture(path, QSize(side, side), user, margin);
    const double scale = std::max(double(side) / natural.width(), double(side) / natural.height());
    const QSize scaled(std::max(side, int(std::ceil(natural.width() * scale))),
                       std::max(side, int(std::ceil(natural.height() * scale))));
    // Only the cut square is kept: the whole scaled picture is not held.
    const QPixmap whole = store.picture(path, scaled, nullptr);
    if (whole.isNull())
        return {};
    QPixmap framed(side + 2 * margin, side + 2 * margin);
    framed.fill(Qt::transparent);
    QPainter p(&framed);
    p.drawPixmap(QPoint(margin, margin), whole,
                 QRect((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side));
    p.end();
    return framed;
}
} // namespace

WheelWidget::WheelWidget(WheelConfig config, Look look, double size, QWidget* parent)
    : QWidget(parent), m_machine(config), m_look(std::move(look)),
      m_size(std::isfinite(size) ? std::max(size, 0.0) : 0.0) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    m_machine.setListener({
        [this] { onMachineChanged(); },
        [this] { onSpinStarted(); },
        [this] { onSpinFinished(); },
    });
}

WheelWidget::~WheelWidget() {
    // Derived wheels take themselves down in their own destructor; this covers the plain one.
    m_machine.setListener({});
    m_machine.dispose();
}

bool WheelWidget::hasImage() const {
    return !m_look.image.isEmpty() && PictureStore::instance().naturalSize(m_look.image).isValid();
}

PictureRequest WheelWidget::pictureRequest(const QString& image, int side) {
    return {image, QSize(side, side), pictureMargin};
}

PictureRequest WheelWidget::pictureRequest() const {
    return pictureRequest(m_look.image, int(std::lround(width() * devicePixelRatioF())));
}

QPixmap WheelWidget::shownImage() {
    const qreal dpr = devicePixelRatioF();
    const int side = int(std::lround(width() * dpr));
    if (side <= 0 || m_look.image.isEmpty())
        return {};
    if (m_image.isNull() || m_image.width() != side + 2 * pictureMargin || m_imageRatio != dpr) {
        // Left at its own pixel ratio: setting another would copy the store's pixmap, and the
        // paint names the rectangles it draws between.
        m_image = coverSquare(m_look.image, side, this);
        m_imageRatio = dpr;
    }
    return m_image;
}

void WheelWidget::setWheelSize(double size) {
    if (!std::isfinite(size) || size < 0)
        size = 0;
    if (size == m_size)
        return;
    m_size = size;
    setFixedSize(sizeHint());
    update();
}

QSize WheelWidget::sizeHint() const {
    const int side = int(std::ceil(m_size));
    return {side, side};
}

void WheelWidget::dispose() {
    if (isDisposed())
        return;
    m_machine.dispose();
    m_frames.stop();
    onDisposed();
}

// On the page's clock while a phase runs, off it at rest: a resting wheel wakes nobody.
void WheelWidget::followMachine() {
    if (!m_machine.isAnimating() || isDisposed()) {
        m_frames.stop();
        return;
    }
    if (!m_frames.isActive())
        m_frames = FrameClock::of(this)->subscribe([this] {
            update();
            if (!m_machine.isAnimating() || isDisposed())
                m_frames.stop();
        });
}

void WheelWidget::onMachineChanged() {
    if (isDisposed())
        return;
    followMachine();
    update();
}

void WheelWidget::paintEvent(QPaintEvent*) {
    const double side = m_size;
    if (side <= 0)
        return;
    const double rotation = m_machine.rotationDegrees();
    m_paintedRotation = rotation;

    QPainter p(this);
    paintWheel(p, side, rotation);
}

void WheelWidget::paintWheel(QPainter& p, double side, double rotation) {
    const auto turn = [&] {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(side / 2, side / 2);
        p.rotate(rotation); // clockwise on screen
    };
    const QPixmap image = shownImage();
    if (image.isNull()) {
        turn();
        p.setRenderHint(QPainter::Antialiasing);
        paintStandIn(p, side);
        return;
    }
    // Already cover-fitted at the widget's size: one turned copy with its margin, no resampling
    // of the file. Under a ring's mask, one per band of its rows.
    const double margin = pictureMargin * side / (image.width() - 2 * pictureMargin);
    const QRectF square(-side / 2, -side / 2, side, side);
    pictures::inClipBands(p, QRectF(0, 0, side, side), [&] {
        turn();
        p.drawPixmap(square.adjusted(-margin, -margin, margin, margin), image, QRectF(image.rect()));
    });
}

void WheelWidget::paintStandIn(QPainter& p, double side) const {
    const int n = std::max(1, m_machine.segmentCount());
    const double step = 360.0 / n;
    const double r = side / 2;
    const QRectF disc(-r, -r, side, side);
    static const QColor colours[] = {QColor(0xc6, 0x28, 0x28), QColor(0x1b, 0x1b, 0x1b),
                                     QColor(0xf9, 0xa8, 0x25), QColor(0x15, 0x65, 0xc0)};
    QFont font = p.font();
    font.setPixelSize(std::max(1, int(side / 10)));
    font.setBold(true);
    p.setFont(font);
    for (int i = 0; i < n; ++i) {
        // Segment i sits i steps counter-clockwise from the top, so turning the wheel clockwise
        // by i steps brings it under the pointer at 12 o'clock.
        const double centreFromTop = -i * step;
        // QPainter angles: 0 at 3 o'clock, counter-clockwise, in 1/16 degree.
        const double qtCentre = 90.0 - centreFromTop;
        p.setPen(QPen(QColor(0xff, 0xd5, 0x4f), std::max(1.0, side / 150)));
        p.setBrush(colours[i % 4]);
        p.drawPie(disc, int(std::lround((qtCentre - step / 2) * 16)), int(std::lround(step * 16)));
        if (m_look.segmentLabels.isEmpty())
            continue;
        p.save();
        p.rotate(centreFromTop);
        p.setPen(Qt::white);
        const QRectF label(-r * 0.3, -r * 0.95, r * 0.6, r * 0.35);
        p.drawText(label, Qt::AlignCenter, m_look.segmentLabels.at(i % m_look.segmentLabels.size()));
        p.restore();
    }
    // Hub.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(0, 0), r * 0.08, r * 0.08);
}

} // namespace vg
