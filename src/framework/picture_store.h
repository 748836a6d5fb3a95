#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <QPainter>

#include <cmath>
#include <memory>

class QPainter;
class QRectF;

namespace vg {

// The frames of an animated picture, decoded once at one size.
struct PictureFrames {
    QList<QPixmap> frames;
    QList<int> delaysMs; // how long each frame shows
    int totalMs = 0;     // one pass
    int loopCount = -1;  // -1: forever
    bool isEmpty() const { return frames.isEmpty(); }
    // The frame shown `elapsedMs` after the first one; the last once the loops are done.
    const QPixmap& frameAt(qint64 elapsedMs) const;
    // When, after `elapsedMs`, the frame shown next changes; -1 when it never does again.
    qint64 nextChangeAfter(qint64 elapsedMs) const;
};

// Every bundled picture the screens paint, decoded once at the size it is shown and kept for as
// long as a widget that shows it lives. Decoding a 1920x1080 PNG costs tens of milliseconds, far
// more than a frame, so no paint path reads a file: it asks the store, which decodes on the
// first request for a picture at a size and hands out the same pixmap afterwards.
//
// A user (the widget painting) holds the few sizes of a picture it shows most recently: past
// `sizesPerUser`, a new size (after a resize) lets go of the one least recently asked for. When
// the last user of a picture at a size lets go or is destroyed, the store drops it.
class PictureStore : public QObject {
    Q_OBJECT
public:
    // The application's store (a child of the application object).
    static PictureStore& instance();
    static constexpr int sizesPerUser = 4;

    explicit PictureStore(QObject* parent = nullptr);

    // `path` is a resource path (starting ":/"), an absolute file path, or an asset path as the
    // screens name it; `size` is in device pixels. Null when the picture is not bundled, cannot be read, or
    // the size is empty or unreasonably large. A null `user` decodes without keeping.
    QPixmap picture(const QString& path, QSize size, QObject* user);
    // The picture's own size, read from its header once; invalid when it is not bundled.
    QSize naturalSize(const QString& path);
    // An animated picture (GIF) at `size`, every frame decoded once; empty when not readable.
    std::shared_ptr<const PictureFrames> frames(const QString& path, QSize size, QObject* user);

    // Lets go of everything `user` holds.
    void release(QObject* user);

    // What the store holds, for tests and measurements.
    int decodeCount() const { return m_decodes; }
    int heldCount() const { return int(m_entries.size()); }
    bool holds(const QString& path, QSize size) const;
    qint64 heldBytes() const;

    static QString resourcePath(const QString& path);

private:
    struct Entry {
        QPixmap pixmap;
        std::shared_ptr<const PictureFrames> frames;
        int users = 0;
    };
    using Key =
        QPair<QString, QPair<int, int>>; // resource path, width, height; frames marked by a '*' prefix
    static Key keyOf(const QString& resource, QSize size, bool animated);

    // The entry for `key`, decoded by `decode` when absent, held for `user` (if any).
    template <class Decode> Entry* acquire(const Key& key, QObject* user, Decode&& decode);
    void drop(const Key& key);

    QHash<Key, Entry> m_entries;
    // Per user and picture: the keys it holds, most recently asked for first.
    QHash<QObject*, QHash<QString, QList<Key>>> m_held;
    QHash<QString, QSize> m_naturalSizes;
    int m_decodes = 0;
};

namespace pictures {

// Draws a picture stretched over `where`, decoded at that size for the widget being painted.
// Nothing when it is not bundled.
void draw(QPainter& p, const QRectF& where, const QString& path);
// What draw() puts inside `part` alone: a widget repainting a small rectangle copies that much
// of a large picture (a page's background), not all of it.
void drawPart(QPainter& p, const QRectF& where, const QString& path, const QRectF& part);
// Where a picture scaled to fit inside `where`, centred and keeping its proportions, lands;
// `where` itself when the picture is not bundled.
QRectF fitted(const QRectF& where, const QString& path);
// Draws a picture scaled to fit inside `where`, centred, keeping its proportions.
void drawFitted(QPainter& p, const QRectF& where, const QString& path);
// The picture at the device size `where` covers on the painter's device, held for the widget
// being painted (the device, or the widget a PaintingFor names while it paints a picture of
// itself).
QPixmap forPainter(QPainter& p, const QRectF& where, const QString& path);

// While it lives, pictures drawn on a device that is no widget are held for `widget`: a widget
// painting a picture of itself keeps its pictures decoded as when it paints directly.
class PaintingFor {
public:
    explicit PaintingFor(const QObject* widget);
    ~PaintingFor();
    PaintingFor(const PaintingFor&) = delete;
    PaintingFor& operator=(const PaintingFor&) = delete;

private:
    const QObject* m_previous;
};
// For a widget that shows a picture at a fixed logical size (labels, buttons).
QPixmap forWidget(QWidget* w, const QString& path, QSizeF logicalSize);

// Copies the parts of `region` (widget coordinates) from `backdrop`, a picture of the whole
// widget at its device pixel ratio: what an opaque page paints under the children that changed.
void copyRegion(QPainter& p, const QRegion& region, const QPixmap& backdrop);

// Runs `draw` once per band of rows of `area` (the painter's coordinates, before any transform
// `draw` sets), clipped to the band. Qt's raster engine hands a fill of about a hundred rows or
// more to its thread pool; for a picture of a few hundred rows, waking those threads costs far
// more than the fill, which in bands stays on this thread.
template <class Draw> void inRowBands(QPainter& p, const QRectF& area, Draw&& draw) {
    constexpr double band = 64;
    // Large fills are worth the threads (a turning wheel's square): left to Qt.
    constexpr double largest = 256;
    const double dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const double step = band / dpr;
    if (area.height() <= step || area.height() * dpr > largest) {
        p.save();
        draw();
        p.restore();
        return;
    }
    for (double y = std::floor(area.top()); y < area.bottom(); y += step) {
        p.save();
        p.setClipRect(QRectF(area.left() - 1, y, area.width() + 2, step), Qt::IntersectClip);
        draw();
        p.restore();
    }
}

} // namespace pictures

} // namespace vg
