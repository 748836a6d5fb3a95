#include "framework/picture_store.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace vg {

namespace {
// Beyond this a request is a layout fault, not a picture to hold (64 Mpx is 256 MB decoded).
constexpr int maxSide = 16384;
constexpr qint64 maxPixels = qint64(64) * 1024 * 1024;

bool isReasonable(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= maxSide && size.height() <= maxSide &&
           qint64(size.width()) * size.height() <= maxPixels;
}

QImage scaledTo(QImage image, QSize size) {
    if (image.isNull() || image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
} // namespace

const QPixmap& PictureFrames::frameAt(qint64 elapsedMs) const {
    static const QPixmap none;
    if (frames.isEmpty())
        return none;
    if (totalMs <= 0 || elapsedMs < 0)
        return frames.first();
    if (loopCount >= 0 && elapsedMs >= qint64(totalMs) * (loopCount + 1))
        return frames.last();
    qint64 t = elapsedMs % totalMs;
    for (int i = 0; i < frames.size(); ++i) {
        if (t < delaysMs.at(i))
            return frames.at(i);
        t -= delaysMs.at(i);
    }
    return frames.last();
}

qint64 PictureFrames::nextChangeAfter(qint64 elapsedMs) const {
    if (frames.size() < 2 || totalMs <= 0)
        return -1;
    const qint64 t = std::max<qint64>(0, elapsedMs);
    if (loopCount >= 0 && t >= qint64(totalMs) * (loopCount + 1))
        return -1;
    const qint64 passStart = t - t % totalMs;
    qint64 end = passStart;
    for (int i = 0; i < frames.size() - 1; ++i) {
        end += delaysMs.at(i);
        if (t < end)
            return end;
    }
    // The last frame gives way to the first of the next pass, unless this pass was the last.
    const qint64 next = passStart + totalMs;
    return loopCount >= 0 && next >= qint64(totalMs) * (loopCount + 1) ? -1 : next;
}

PictureStore& PictureStore::instance() {
    static QPointer<PictureStore> store;
    if (!store)
        store = new PictureStore(QCoreApplication::instance());
    return *store;
}

PictureStore::PictureStore(QObject* parent) : QObject(parent) {}

QString PictureStore::resourcePath(const QString& path) {
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1Char('/'))
               ? path
               : QStringLiteral(":/") + path;
}

PictureStore::Key PictureStore::keyOf(const QString& resource, QSize size, bool animated) {
    return Key(animated ? QLatin1Char('*') + resource : resource, {size.width(), size.height()});
}

template <class Decode>
PictureStore::Entry* PictureStore::acquire(const Key& key, QObject* user, Decode&& decode) {
    QList<Key>* held = nullptr;
    if (user) {
        auto userIt = m_held.find(user);
        if (userIt == m_held.end()) {
            userIt = m_held.insert(user, {});
            connect(user, &QObject::destroyed, this, [this, user] { release(user); });
        }
        held = &(*userIt)[key.first];
        const qsizetype at = held->indexOf(key);
        if (at == 0)
            return &m_entries[key];
        if (at > 0) {
            held->move(at, 0);
            return &m_entries[key];
        }
    }
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        it = m_entries.insert(key, {});
        decode(*it);
        ++m_decodes;
    }
    if (!held)
        return &*it;
    ++it->users;
    held->prepend(key);
    if (held->size() > sizesPerUser)
        drop(held->takeLast());
    return &m_entries[key];
}

QPixmap PictureStore::picture(const QString& path, QSize size, QObject* user) {
    if (path.isEmpty() || !isReasonable(size))
        return {};
    const QString resource = resourcePath(path);
    const Key key = keyOf(resource, size, false);
    if (!user) {
        if (auto it = m_entries.constFind(key); it != m_entries.constEnd())
            return it->pixmap;
        ++m_decodes;
        return QPixmap::fromImage(scaledTo(QImageReader(resource).read(), size));
    }
    return acquire(key, user,
                   [&](Entry& e) {
                       e.pixmap = QPixmap::fromImage(scaledTo(QImageReader(resource).read(), size));
                   })
        ->pixmap;
}

std::shared_ptr<const PictureFrames> PictureStore::frames(const QString& path, QSize size, QObject* user) {
    static const auto none = std::make_shared<const PictureFrames>();
    if (path.isEmpty() || !isReasonable(size))
        return none;
    const QString resource = resourcePath(path);
    auto decode = [&](Entry& e) {
        auto out = std::make_shared<PictureFrames>();
        QImageReader reader(resource);
        // Bound what a malformed file can make us hold.
        while (reader.canRead() && out->frames.size() < 1000) {
            const QImage frame = reader.read();
            if (frame.isNull())
                break;
            const int delay = reader.nextImageDelay();
            out->frames.append(QPixmap::fromImage(scaledTo(frame, size)));
            out->delaysMs.append(delay > 0 ? delay : 100);
            out->totalMs += out->delaysMs.last();
        }
        out->loopCount = reader.loopCount();
        e.frames = std::move(out);
    };
    const Key key = keyOf(resource, size, true);
    if (!user) {
        Entry scratch;
        if (auto it = m_entries.constFind(key); it != m_entries.constEnd())
            return it->frames;
        decode(scratch);
        ++m_decodes;
        return scratch.frames;
    }
    return acquire(key, user, decode)->frames;
}

QSize PictureStore::naturalSize(const QString& path) {
    if (path.isEmpty())
        return {};
    const QString resource = resourcePath(path);
    auto it = m_naturalSizes.constFind(resource);
    if (it == m_naturalSizes.constEnd())
        it = m_naturalSizes.insert(resource, QImageReader(resource).size());
    return *it;
}

void PictureStore::release(QObject* user) {
    const auto held = m_held.take(user);
    for (const QList<Key>& keys : held)
        for (const Key& key : keys)
            drop(key);
}

void PictureStore::drop(const Key& key) {
    auto it = m_entries.find(key);
    if (it != m_entries.end() && --it->users <= 0)
        m_entries.erase(it);
}

bool PictureStore::holds(const QString& path, QSize size) const {
    const QString resource = resourcePath(path);
    return m_entries.contains(keyOf(resource, size, false)) ||
           m_entries.contains(keyOf(resource, size, true));
}

qint64 PictureStore::heldBytes() const {
    qint64 bytes = 0;
    auto sizeOf = [](const QPixmap& pm) {
        return qint64(pm.width()) * pm.height() * std::max(1, pm.depth()) / 8;
    };
    for (const Entry& e : m_entries) {
        bytes += sizeOf(e.pixmap);
        if (e.frames)
            for (const QPixmap& f : e.frames->frames)
                bytes += sizeOf(f);
    }
    return bytes;
}

namespace pictures {

namespace {
QSize deviceSize(QSizeF logical, qreal dpr) {
    return QSize(int(std::lround(logical.width() * dpr)), int(std::lround(logical.height() * dpr)));
}

qreal ratioOf(const QPaintDevice* device) {
    return device ? device->devicePixelRatioF() : 1.0;
}
} // namespace

// The widget a picture of itself is being painted for (UI thread only).
static const QObject* g_paintingFor = nullptr;

PaintingFor::PaintingFor(const QObject* widget) : m_previous(g_paintingFor) {
    g_paintingFor = widget;
}

PaintingFor::~PaintingFor() {
    g_paintingFor = m_previous;
}

QPixmap forPainter(QPainter& p, const QRectF& where, const QString& path) {
    QPaintDevice* device = p.device();
    QObject* user = dynamic_cast<QWidget*>(device);
    if (!user)
        user = const_cast<QObject*>(g_paintingFor);
    return PictureStore::instance().picture(path, deviceSize(where.size(), ratioOf(device)), user);
}

QPixmap forWidget(QWidget* w, const QString& path, QSizeF logicalSize) {
    const qreal dpr = w ? w->devicePixelRatioF() : 1.0;
    QPixmap pm = PictureStore::instance().picture(path, deviceSize(logicalSize, dpr), w);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

void draw(QPainter& p, const QRectF& where, const QString& path) {
    const QPixmap pm = forPainter(p, where, path);
    if (pm.isNull())
        return;
    // At its decoded size on whole pixels the picture is copied, not resampled.
    const qreal dpr = ratioOf(p.device());
    p.drawPixmap(QRectF(QPointF(std::round(where.x() * dpr) / dpr, std::round(where.y() * dpr) / dpr),
                        QSizeF(pm.size()) / dpr),
                 pm, QRectF(pm.rect()));
}

void drawPart(QPainter& p, const QRectF& where, const QString& path, const QRectF& part) {
    const QPixmap pm = forPainter(p, where, path);
    if (pm.isNull())
        return;
    const qreal dpr = ratioOf(p.device());
    const QRectF placed(QPointF(std::round(where.x() * dpr) / dpr, std::round(where.y() * dpr) / dpr),
                        QSizeF(pm.size()) / dpr);
    const QRectF shown = placed.intersected(part);
    if (shown.isEmpty())
        return;
    inRowBands(p, shown, [&] {
        p.drawPixmap(shown, pm, QRectF((shown.topLeft() - placed.topLeft()) * dpr, shown.size() * dpr));
    });
}

void copyRegion(QPainter& p, const QRegion& region, const QPixmap& backdrop) {
    const qreal dpr = backdrop.devicePixelRatio();
    for (const QRect& part : region)
        inRowBands(p, part, [&] {
            p.drawPixmap(part, backdrop, QRectF(QPointF(part.topLeft()) * dpr, QSizeF(part.size()) * dpr));
        });
}

QRectF fitted(const QRectF& where, const QString& path) {
    const QSize natural = PictureStore::instance().naturalSize(path);
    if (natural.width() <= 0 || natural.height() <= 0)
        return where;
    const double scale = std::min(where.width() / natural.width(), where.height() / natural.height());
    const QSizeF shown(natural.width() * scale, natural.height() * scale);
    return QRectF(where.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
}

void drawFitted(QPainter& p, const QRectF& where, const QString& path) {
    draw(p, fitted(where, path), path);
}

} // namespace pictures

} // namespace vg
