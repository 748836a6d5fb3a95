#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <QPainter>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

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

// A picture as a screen will show it: its path and the device size it covers, inside `margin`
// clear device pixels on every side (a picture drawn turned, whose edges then blend smoothly).
struct PictureRequest {
    QString path;
    QSize size;
    int margin = 0;
    bool operator==(const PictureRequest&) const = default;
};

// Every bundled picture the screens paint, decoded once at the size it is shown and kept for as
// long as a widget that shows it lives. Decoding a 1920x1080 PNG costs tens of milliseconds, far
// more than a frame, so no paint path reads a file: it asks the store, which decodes on the
// first request for a picture at a size and hands out the same pixmap afterwards.
//
// A user (the widget painting) holds the few sizes of a picture it shows most recently: past
// `sizesPerUser`, a new size (after a resize) lets go of the one least recently asked for. When
// the last user of a picture at a size lets go or is destroyed, the store drops it.
//
// A page opening with large pictures (a full-screen table) has them decoded on the store's
// worker thread while it shows its loading view (prepare()), so that opening holds the UI for no
// decode; what it draws from them once (a board, a wheel's tables) is made there too
// (offUiThread()).
class PictureStore : public QObject {
    Q_OBJECT
public:
    // The application's store (a child of the application object).
    static PictureStore& instance();
    static constexpr int sizesPerUser = 4;
    // One: a second thread opens a page little sooner, and its heap and font caches stay
    // resident for the run.
    static constexpr int workerThreads = 1;

    explicit PictureStore(QObject* parent = nullptr);
    ~PictureStore() override;

    // `path` is a resource path (starting ":/"), an absolute file path, or an asset path as the
    // screens name it; `size` is in device pixels. Null when the picture is not bundled, cannot be read, or
    // the size is empty or unreasonably large. A null `user` decodes without keeping. With a
    // `margin`, the picture lies inside that many clear pixels on every side (the pixmap is
    // larger by twice the margin), held apart from the picture without one.
    QPixmap picture(const QString& path, QSize size, QObject* user, int margin = 0);
    // The picture's own size, read from its header once; invalid when it is not bundled.
    QSize naturalSize(const QString& path);
    // The same read anew each time, a PNG's without the image plugins. Any thread.
    static QSize sizeOnFile(const QString& path);
    // An animated picture (GIF) at `size`, every frame decoded once; empty when not readable.
    std::shared_ptr<const PictureFrames> frames(const QString& path, QSize size, QObject* user);

    // Lets go of everything `user` holds.
    void release(QObject* user);

    // A picture decoded and scaled to `size` as the store decodes it, in the form a pixmap takes
    // without converting it again; null as picture() would be. Any thread: it touches nothing
    // but the file. Written into `into` when that is an image of the size with 4-byte pixels.
    static QImage decode(const QString& path, QSize size, QImage into = {});
    // The same inside `margin` clear pixels on every side (premultiplied, larger by twice the margin).
    static QImage decode(const QString& path, QSize size, int margin);
    // The picture's pixels at `size` as bundled beside it (decodedCopyPath()), showing the
    // bundle's own bytes where it stores them as they are (read-only: a painter drawing on the
    // image copies it first); null when none are bundled at that size. decode() serves from
    // them too, copied into memory of their own. Any thread: it reads no image file and loads
    // no image plugin.
    static QImage decodedCopy(const QString& path, QSize size);
    // Decodes `wanted` on the worker thread, hands the pictures to the store held for `user`,
    // then runs `done` on the UI thread, unless `user` has gone by then. What the store holds
    // already is held for `user` at once, and what is being decoded is not decoded twice;
    // `done` never runs before prepare() has returned.
    void prepare(const QList<PictureRequest>& wanted, QObject* user, std::function<void()> done);
    // The picture when the store holds it (null when it is not bundled), held for `user` from now
    // on as picture() would; none, and nothing decoded, when the store does not hold it.
    std::optional<QPixmap> prepared(const QString& path, QSize size, QObject* user);
    // Runs `work` on a worker thread, then `done` with its result on the UI thread unless
    // `context` has gone by then. `work` may decode (decode(), DecodedPictures) and paint on
    // images; it touches no widget and not the store. Both must be copyable. What the result
    // keeps for long is best allocated on the UI thread and handed in (an image to paint on): a
    // worker's own heap keeps what is freed into it.
    template <class Work, class Done> void offUiThread(QObject* context, Work work, Done done);

    // What the store holds, for tests and measurements. Decodes: on the UI thread (a paint
    // that asked for a picture no one had prepared); prepared: decoded off it and handed over.
    int decodeCount() const { return m_decodes; }
    int preparedCount() const { return m_prepared; }
    // Work under way: workers decoding or drawing now, and decodes waiting for their turn or
    // for their pictures to be handed over (that comes through the event loop).
    int busyWorkers() const {
        return m_workers.activeThreadCount() + m_decodesRunning + int(m_queued.size());
    }
    int heldCount() const { return int(m_entries.size()); }
    bool holds(const QString& path, QSize size, int margin = 0) const;
    // The decoded size (width x height x depth) of every picture held.
    qint64 heldBytes() const;
    // The same of the pictures held for `root` or an object beneath it and for no other user:
    // what a page adds to what the rest of the application holds.
    qint64 heldBytesOnlyBeneath(const QObject* root) const;

    static QString resourcePath(const QString& path);

    // While one lives, the store decodes nothing on the UI thread: a still picture it does not
    // hold comes back null and is noted, an animated one comes back empty. A page paints itself
    // once under it to learn which pictures, at which sizes, it must prepare before it shows.
    class Survey {
    public:
        Survey();
        ~Survey();
        Survey(const Survey&) = delete;
        Survey& operator=(const Survey&) = delete;
        // What was asked for and is not held, each picture and size once, in the order asked.
        const QList<PictureRequest>& wanted() const { return m_wanted; }
        // Whether one lives: what a paint makes of the pictures meanwhile lacks them, and is
        // not to be kept; a page whose pictures come another way asks for them all the same.
        static bool isRunning();

    private:
        friend class PictureStore;
        void note(const QString& resource, QSize size, int margin);
        QList<PictureRequest> m_wanted;
        Survey* m_previous;
    };

private:
    struct Entry {
        QPixmap pixmap;
        std::shared_ptr<const PictureFrames> frames;
        int users = 0;
    };
    // Resource path, width, height; frames marked by a '*' prefix, a margin by "+<margin>:".
    using Key = QPair<QString, QPair<int, int>>;
    static Key keyOf(const QString& resource, QSize size, bool animated, int margin = 0);
    static qint64 bytesOf(const Entry& e);

    // The entry for `key`, decoded by `decode` when absent, held for `user` (if any).
    template <class Decode> Entry* acquire(const Key& key, QObject* user, Decode&& decode);
    void drop(const Key& key);
    struct Batch;
    struct Waiting {
        QPointer<QObject> user;
        std::shared_ptr<Batch> batch;
    };
    static void finished(const std::shared_ptr<Batch>& batch);

    QHash<Key, Entry> m_entries;
    // Per user and picture: the keys it holds, most recently asked for first.
    QHash<QObject*, QHash<QString, QList<Key>>> m_held;
    QHash<QString, QSize> m_naturalSizes;
    // Pictures being decoded, and who waits for each.
    QHash<Key, QList<Waiting>> m_decoding;
    // Of those, the ones whose decode has not started, in the order asked for.
    struct Queued {
        Key key;
        PictureRequest request;
    };
    QList<Queued> m_queued;
    int m_decodesRunning = 0;
    void startDecodes();
    int m_decodes = 0;
    int m_prepared = 0;
    // Waited for when the store goes, so no worker outlives it.
    QThreadPool m_workers;
    int m_working = 0; // work started and not yet delivered
    void workDelivered();
};

template <class Work, class Done> void PictureStore::offUiThread(QObject* context, Work work, Done done) {
    QPointer<QObject> guard(context);
    ++m_working;
    m_workers.start([this, guard, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        // Delivered through the store, which outlives every worker; `context` may be gone.
        QMetaObject::invokeMethod(
            this,
            [this, guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard)
                    done(std::move(result));
                workDelivered();
            },
            Qt::QueuedConnection);
    });
}

// Pictures decoded on a worker thread for one piece of work, each path and size once, and drawn
// as pictures::draw draws them from the store. Used by one thread at a time.
class DecodedPictures {
public:
    QImage image(const QString& path, QSize size);
    // `path` stretched over `where`, decoded at the device size that covers on `p`'s device.
    void draw(QPainter& p, const QRectF& where, const QString& path);

private:
    QHash<QPair<QString, QPair<int, int>>, QImage> m_images;
};

// The pictures a page shows once it is laid out, prepared off the UI thread: the page asks for
// the set its layout needs and shows them once ready() holds. A different set (after a resize)
// starts over; the pictures stay held for the page until it goes.
class PagePictures : public QObject {
    Q_OBJECT
public:
    explicit PagePictures(QObject* page);

    // Prepares `wanted` unless it is the set asked for last.
    void want(const QList<PictureRequest>& wanted);
    // The set asked for last is in the store.
    bool isReady() const { return m_ready; }
    const QList<PictureRequest>& wanted() const { return m_wanted; }

signals:
    void ready();

private:
    QList<PictureRequest> m_wanted;
    bool m_ready = false;
    int m_generation = 0;
};

namespace pictures {

// The device size a picture covering `logical` takes at `dpr`, as the store is asked for it.
QSize deviceSize(QSizeF logical, qreal dpr);
// What a widget showing `path` over its whole rectangle (a picture label) asks the store for.
PictureRequest requestFor(const QWidget* w, const QString& path);

// Draws a picture stretched over `where`, decoded at that size for the widget being painted.
// Nothing when it is not bundled.
void draw(QPainter& p, const QRectF& where, const QString& path);
// The same from what the store holds already; otherwise nothing now: the picture is prepared off
// the UI thread and the widget being painted repainted once it is in. For a widget that may show
// its picture a moment late but must not hold the UI for a decode. True when drawn.
bool drawWhenPrepared(QPainter& p, const QRectF& where, const QString& path);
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

// Paints `w` and the children it shows as it would appear, onto nothing: under a Survey, what
// it would ask the store for. `w` itself may be hidden.
void paintUnseen(QWidget* w);

// Copies the parts of `region` (widget coordinates) from `backdrop`, a picture of the whole
// widget at its device pixel ratio: what an opaque page paints under the children that changed.
void copyRegion(QPainter& p, const QRegion& region, const QPixmap& backdrop);

// The bands of rows of `area` (the painter's coordinates, before any transform a draw sets) that
// a draw over it is split into, each drawn clipped to its band; none when one draw is best.
//  - Under a clip of many rectangles (a widget's mask, or the page beneath one), Qt's raster engine
//    lays the clip out as every one of its rectangles on every row it spans, anew for each paint
//    that draws through it: megabytes for a ring. In bands, each layout stays small.
//  - With `smallFills`, an area of up to a few hundred rows is cut into bands of 64 device rows:
//    the raster engine hands a fill of about a hundred rows or more to its thread pool, and for a
//    picture that size, waking those threads costs far more than the fill, which in bands stays
//    on this thread. Larger fills are worth the threads (a turning wheel's square).
QList<QRectF> rowBands(const QPainter& p, const QRectF& area, bool smallFills);

// Runs `draw(band)` for each of `bands` (rowBands of `area`) clipped to it, or `draw(area)` once
// when there are none; the painter's state is restored after each run.
template <class Draw>
void drawInBands(QPainter& p, const QRectF& area, const QList<QRectF>& bands, Draw&& draw) {
    if (bands.isEmpty()) {
        p.save();
        draw(area);
        p.restore();
        return;
    }
    for (const QRectF& band : bands) {
        p.save();
        p.setClipRect(band, Qt::IntersectClip);
        draw(band);
        p.restore();
    }
}

// Runs `draw`, which paints inside `area`, in the bands of rows rowBands() cuts for small fills
// and for a clip of many rectangles.
template <class Draw> void inRowBands(QPainter& p, const QRectF& area, Draw&& draw) {
    drawInBands(p, area, rowBands(p, area, true), [&](const QRectF&) { draw(); });
}

// The same, in bands only under a clip of many rectangles.
template <class Draw> void inClipBands(QPainter& p, const QRectF& area, Draw&& draw) {
    drawInBands(p, area, rowBands(p, area, false), [&](const QRectF&) { draw(); });
}

} // namespace pictures

} // namespace vg
