#include "framework/picture_store.h"

#include "framework/decoded_copy.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QResource>
#include <QSet>
#include <QWidget>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace vg {

namespace {
// Beyond this a request is a layout fault, not a picture to hold (64 Mpx is 256 MB decoded).
constexpr int maxSide = 16384;
constexpr qint64 maxPixels = qint64(64) * 1024 * 1024;

// `margin` clear pixels round the picture count towards its size.
bool isReasonable(QSize size, int margin = 0) {
    if (size.width() <= 0 || size.height() <= 0 || margin < 0 || size.width() > maxSide ||
        size.height() > maxSide || margin > maxSide)
        return false;
    const qint64 w = size.width() + 2 * qint64(margin), h = size.height() + 2 * qint64(margin);
    return w <= maxSide && h <= maxSide && w * h <= maxPixels;
}

QImage scaledTo(QImage image, QSize size) {
    if (image.isNull() || image.size() == size)
        return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

#if defined(Q_OS_LINUX)
// The whole pages of a read-only data segment of a loaded program or library: bytes the system
// reads back from the file whenever they are handed back, unlike a resource file registered at
// run time from this process's own memory, or a writable segment, whose pages would come back
// zeroed or as the file has them.
struct Segment {
    quintptr first = 0, end = 0;
    bool contains(quintptr at) const { return at >= first && at < end; }
};

// The segments bundled files have been read from.
std::mutex g_bundleSegmentsLock;
QList<Segment> g_bundleSegments;

std::optional<Segment> readOnlySegmentOf(const void* data) {
    const auto at = quintptr(data);
    {
        const std::lock_guard lock(g_bundleSegmentsLock);
        for (const Segment& s : std::as_const(g_bundleSegments))
            if (s.contains(at))
                return s;
    }
    struct Search {
        quintptr at;
        std::optional<Segment> found;
    } search{at, std::nullopt};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* context) {
            auto* search = static_cast<Search*>(context);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                const quintptr start = info->dlpi_addr + h.p_vaddr;
                if (h.p_type != PT_LOAD || search->at < start || search->at >= start + h.p_memsz)
                    continue;
                // Nor code: handing that back would have every function read in again.
                if (!(h.p_flags & (PF_W | PF_X))) {
                    const auto page = quintptr(sysconf(_SC_PAGESIZE));
                    search->found =
                        Segment{(start + page - 1) / page * page, (start + h.p_memsz) / page * page};
                }
                return 1;
            }
            return 0;
        },
        &search);
    if (search.found) {
        const std::lock_guard lock(g_bundleSegmentsLock);
        g_bundleSegments.append(*search.found);
    }
    return search.found;
}
#endif

// Hands back to the system the pages lying wholly inside [data, data + size): bundle bytes read
// and no longer needed here. The system keeps them cached, and a later read finds them again.
// Only bytes of a read-only segment of a loaded program or library (a bundle linked in).
void handBackPages(const char* data, qsizetype size) {
#if defined(Q_OS_LINUX)
    const std::optional<Segment> segment = readOnlySegmentOf(data);
    if (!segment)
        return;
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr first = std::max(segment->first, (quintptr(data) + page - 1) / page * page);
    const quintptr end = std::min(segment->end, (quintptr(data) + quintptr(size)) / page * page);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

// Every page of the bundles read so far, handed back as handBackPages() does: what reading the
// pictures' headers left resident, with the pages the system read in round each, beside
// whatever else of them was read and not decoded.
void handBackBundles() {
#if defined(Q_OS_LINUX)
    const std::lock_guard lock(g_bundleSegmentsLock);
    for (const Segment& s : std::as_const(g_bundleSegments))
        if (s.end > s.first)
            madvise(reinterpret_cast<void*>(s.first), s.end - s.first, MADV_DONTNEED);
#endif
}

// A bundled file once decoded: its bytes will not be read again soon, and need not stay resident
// beside what was made of them; nor need the rest of the bundle read meanwhile (other pictures'
// headers, and the pages the system reads in round every read).
void handBackBundled(const QString& resource) {
    if (!resource.startsWith(QLatin1Char(':')))
        return;
    const QResource bundled(resource);
    if (!bundled.isValid() || !bundled.data())
        return;
#if defined(Q_OS_LINUX)
    if (readOnlySegmentOf(bundled.data()))
        handBackBundles();
#endif
}

// The bytes of a picture's decoded copy at a size (decodedCopyPath()), their format, and whether
// they are the bundle's own, read in place (read-only, resident once read for as long as the
// process runs), rather than this process's.
struct CopyBytes {
    QByteArray bytes;
    QImage::Format format = QImage::Format_RGB32;
    bool bundled = false;
};

std::optional<CopyBytes> readCopy(const QString& resource, QSize size) {
    for (const bool withAlpha : {false, true}) {
        const QString path = decodedCopyPath(resource, size, withAlpha);
        CopyBytes copy;
        copy.format = withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        if (path.startsWith(QLatin1Char(':'))) {
            const QResource bundled(path);
            if (!bundled.isValid())
                continue;
            copy.bundled = bundled.compressionAlgorithm() == QResource::NoCompression;
            copy.bytes = bundled.uncompressedData();
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            copy.bytes = file.readAll();
        }
        // Pixels of another size, or cut short, are no copy of this picture.
        if (copy.bytes.size() != qsizetype(size.width()) * 4 * size.height())
            return std::nullopt;
        return copy;
    }
    return std::nullopt;
}

// A PNG's size from its header, read without the image plugins (which a first frame would wait
// to find); invalid when the file is no PNG or its header is cut short.
QSize pngSize(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(24);
    // The signature, then the IHDR chunk: its length, its type, width and height big-endian.
    if (head.size() < 24 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return {};
    const auto number = [&](int at) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(head.constData()) + at);
    };
    const quint32 width = number(16), height = number(20);
    if (width == 0 || height == 0 || width > quint32(maxSide) || height > quint32(maxSide))
        return {};
    return QSize(int(width), int(height));
}

bool aligned(const QByteArray& bytes) {
    return quintptr(bytes.constData()) % alignof(quint32) == 0;
}

// A copy's pixels in memory of the image's own (`into` when it is an image of their size with
// 4-byte pixels), for a painter to draw on. Bundle bytes are copied a band of rows at a time,
// each band handed back once copied, so that they never stand resident beside the copy.
QImage ownPixels(CopyBytes copy, QSize size, QImage into) {
    const qsizetype row = qsizetype(size.width()) * 4;
    if (!copy.bundled && aligned(copy.bytes) && into.isNull()) {
        // Its only owner: writing through it copies nothing.
        auto* held = new QByteArray(std::move(copy.bytes));
        return QImage(
            reinterpret_cast<uchar*>(held->data()), size.width(), size.height(), row, copy.format,
            [](void* p) { delete static_cast<QByteArray*>(p); }, held);
    }
    QImage image = into.size() == size && into.depth() == 32 ? std::move(into) : QImage(size, copy.format);
    if (image.isNull())
        return {};
    image.reinterpretAsFormat(copy.format);
    constexpr int bandRows = 128;
    for (int top = 0; top < size.height(); top += bandRows) {
        const int bottom = std::min(size.height(), top + bandRows);
        for (int y = top; y < bottom; ++y)
            std::memcpy(image.scanLine(y), copy.bytes.constData() + y * row, size_t(row));
        if (copy.bundled)
            handBackPages(copy.bytes.constData() + top * row, (bottom - top) * row);
    }
    return image;
}

bool everyPixelOpaque(const QImage& premultiplied) {
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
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

namespace {
QPointer<PictureStore> g_store;
} // namespace

PictureStore& PictureStore::instance() {
    if (!g_store) {
        g_store = new PictureStore(QCoreApplication::instance());
        // The workers scale and convert through Qt's own image threads, which the application
        // stops before its children go: a decode still running then would start threads in a
        // pool being torn down. The application's post routines run before that.
        static const bool drainedAtExit = [] {
            qAddPostRoutine([] {
                if (g_store)
                    g_store->m_workers.waitForDone();
            });
            return true;
        }();
        Q_UNUSED(drainedAtExit);
    }
    return *g_store;
}

PictureStore::PictureStore(QObject* parent) : QObject(parent) {
    m_workers.setMaxThreadCount(workerThreads);
}

void PictureStore::workDelivered() {
    if (--m_working > 0)
        return;
    // All that was asked for is in (a page has opened): what was read of the bundles for it is
    // read again only by the next page.
    handBackBundles();
    // What the worker made it with has been freed: a worker thread has a heap of its own, which
    // keeps what is freed into it (a full-screen picture before it was scaled) unless it is
    // handed back.
#if defined(__GLIBC__)
    m_workers.start([] { malloc_trim(0); });
#endif
}

PictureStore::~PictureStore() {
    // What a worker delivers meanwhile is dropped with this object's posted events.
    m_workers.waitForDone();
}

QString PictureStore::resourcePath(const QString& path) {
    return path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1Char('/'))
               ? path
               : QStringLiteral(":/") + path;
}

PictureStore::Key PictureStore::keyOf(const QString& resource, QSize size, bool animated, int margin) {
    QString name = animated ? QLatin1Char('*') + resource : resource;
    if (margin > 0)
        name = QStringLiteral("+%1:").arg(margin) + name;
    return Key(name, {size.width(), size.height()});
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
    }
    if (!held)
        return &*it;
    ++it->users;
    held->prepend(key);
    if (held->size() > sizesPerUser)
        drop(held->takeLast());
    return &m_entries[key];
}

namespace {
PictureStore::Survey* g_survey = nullptr;
} // namespace

PictureStore::Survey::Survey() : m_previous(g_survey) {
    g_survey = this;
}

PictureStore::Survey::~Survey() {
    g_survey = m_previous;
}

bool PictureStore::Survey::isRunning() {
    return g_survey != nullptr;
}

void PictureStore::Survey::note(const QString& resource, QSize size, int margin) {
    const PictureRequest request{resource, size, margin};
    if (!m_wanted.contains(request))
        m_wanted.append(request);
}

QPixmap PictureStore::picture(const QString& path, QSize size, QObject* user, int margin) {
    if (path.isEmpty() || !isReasonable(size, margin))
        return {};
    const QString resource = resourcePath(path);
    const Key key = keyOf(resource, size, false, margin);
    if (g_survey && !m_entries.contains(key)) {
        g_survey->note(resource, size, margin);
        return {};
    }
    if (!user) {
        if (auto it = m_entries.constFind(key); it != m_entries.constEnd())
            return it->pixmap;
        ++m_decodes;
        return QPixmap::fromImage(decode(resource, size, margin));
    }
    return acquire(key, user,
                   [&](Entry& e) {
                       e.pixmap = QPixmap::fromImage(decode(resource, size, margin));
                       ++m_decodes;
                   })
        ->pixmap;
}

QImage PictureStore::decodedCopy(const QString& path, QSize size) {
    if (path.isEmpty() || !isReasonable(size))
        return {};
    std::optional<CopyBytes> copy = readCopy(resourcePath(path), size);
    if (!copy)
        return {};
    if (!copy->bundled || !aligned(copy->bytes))
        return ownPixels(std::move(*copy), size, {});
    // In place; handed back once no image shows them.
    struct Shown {
        QByteArray bytes;
        ~Shown() { handBackPages(bytes.constData(), bytes.size()); }
    };
    const QImage::Format format = copy->format;
    auto* shown = new Shown{std::move(copy->bytes)};
    return QImage(
        reinterpret_cast<const uchar*>(shown->bytes.constData()), size.width(), size.height(),
        qsizetype(size.width()) * 4, format, [](void* p) { delete static_cast<Shown*>(p); }, shown);
}

QImage PictureStore::decode(const QString& path, QSize size, QImage into) {
    if (path.isEmpty() || !isReasonable(size))
        return {};
    const QString resource = resourcePath(path);
    if (std::optional<CopyBytes> copy = readCopy(resource, size))
        return ownPixels(std::move(*copy), size, std::move(into));
    QImage image = scaledTo(QImageReader(resource).read(), size);
    handBackBundled(resource);
    if (image.isNull())
        return {};
    // What QPixmap::fromImage would make of it, so that it takes the image as it is: opaque
    // pictures without an alpha channel, the others premultiplied.
    if (!image.hasAlphaChannel()) {
        if (image.format() != QImage::Format_RGB32)
            image = std::move(image).convertToFormat(QImage::Format_RGB32);
    } else {
        if (image.format() != QImage::Format_ARGB32_Premultiplied)
            image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (everyPixelOpaque(image))
            image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    if (into.size() != image.size() || into.depth() != 32 || image.depth() != 32)
        return image;
    const qsizetype row = qsizetype(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(into.scanLine(y), image.constScanLine(y), size_t(row));
    into.reinterpretAsFormat(image.format());
    return into;
}

QImage PictureStore::decode(const QString& path, QSize size, int margin) {
    if (margin <= 0)
        return decode(path, size);
    if (path.isEmpty() || !isReasonable(size, margin))
        return {};
    // Decoded first and framed after: by then the file's own pixels are gone, and only the
    // picture at its size stands beside its frame.
    const QImage decoded = decode(path, size);
    if (decoded.isNull())
        return {};
    QImage framed(size + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    if (framed.isNull())
        return {};
    framed.fill(Qt::transparent);
    QPainter p(&framed);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(margin, margin, decoded);
    p.end();
    return framed;
}

struct PictureStore::Batch {
    int remaining = 0;
    QPointer<QObject> user;
    std::function<void()> done;
};

void PictureStore::finished(const std::shared_ptr<Batch>& batch) {
    if (--batch->remaining == 0 && batch->user && batch->done)
        batch->done();
}

void PictureStore::prepare(const QList<PictureRequest>& wanted, QObject* user, std::function<void()> done) {
    auto batch = std::make_shared<Batch>();
    batch->user = user;
    batch->done = std::move(done);
    // One more for this call's own turn: `done` runs from the event loop, never in here.
    batch->remaining = 1;
    for (const PictureRequest& r : wanted) {
        if (!user || r.path.isEmpty() || !isReasonable(r.size, r.margin))
            continue;
        const Key key = keyOf(resourcePath(r.path), r.size, false, r.margin);
        if (m_entries.contains(key)) {
            acquire(key, user, [](Entry&) {});
            continue;
        }
        ++batch->remaining;
        if (auto it = m_decoding.find(key); it != m_decoding.end()) {
            it->append({user, batch});
            continue;
        }
        m_decoding.insert(key, {{user, batch}});
        m_queued.append({key, r});
    }
    startDecodes();
    QMetaObject::invokeMethod(
        this, [batch] { finished(batch); }, Qt::QueuedConnection);
}

void PictureStore::startDecodes() {
    // One decode at a time, each picture's pixels allocated only as it starts: what a decode
    // needs for a while (the file's own size, then the scaled copy) comes on top of what the
    // store holds so far, not of a whole page's pictures allocated at once.
    while (m_decodesRunning < workerThreads && !m_queued.isEmpty()) {
        const Queued next = m_queued.takeFirst();
        const Key key = next.key;
        const PictureRequest r = next.request;
        ++m_decodesRunning;
        offUiThread(
            this,
            // Its own pixels, not copied into pixels made here beforehand: the two would stand side
            // by side while the copy is made (twice a full-screen picture at the peak). Pictures
            // that size are mapped blocks of their own (configureAllocator()), in no thread's heap.
            [r] { return decode(r.path, r.size, r.margin); },
            [this, key](QImage image) {
                --m_decodesRunning;
                for (const Waiting& w : m_decoding.take(key)) {
                    if (w.user)
                        acquire(key, w.user, [&](Entry& e) {
                            e.pixmap = QPixmap::fromImage(std::move(image));
                            ++m_prepared;
                        });
                    finished(w.batch);
                }
                startDecodes();
            });
    }
}

std::optional<QPixmap> PictureStore::prepared(const QString& path, QSize size, QObject* user) {
    if (path.isEmpty() || !isReasonable(size))
        return QPixmap();
    const Key key = keyOf(resourcePath(path), size, false);
    if (!m_entries.contains(key))
        return std::nullopt;
    return acquire(key, user, [](Entry&) {})->pixmap;
}

std::shared_ptr<const PictureFrames> PictureStore::frames(const QString& path, QSize size, QObject* user) {
    static const auto none = std::make_shared<const PictureFrames>();
    if (path.isEmpty() || !isReasonable(size))
        return none;
    const QString resource = resourcePath(path);
    if (g_survey && !m_entries.contains(keyOf(resource, size, true)))
        return none;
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
        handBackBundled(resource);
        e.frames = std::move(out);
        ++m_decodes;
    };
    const Key key = keyOf(resource, size, true);
    if (!user) {
        Entry scratch;
        if (auto it = m_entries.constFind(key); it != m_entries.constEnd())
            return it->frames;
        decode(scratch);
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
        it = m_naturalSizes.insert(resource, sizeOnFile(resource));
    return *it;
}

QSize PictureStore::sizeOnFile(const QString& path) {
    const QString resource = resourcePath(path);
    const QSize png = pngSize(resource);
    return png.isValid() ? png : QImageReader(resource).size();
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

bool PictureStore::holds(const QString& path, QSize size, int margin) const {
    const QString resource = resourcePath(path);
    if (margin > 0)
        return m_entries.contains(keyOf(resource, size, false, margin));
    return m_entries.contains(keyOf(resource, size, false)) ||
           m_entries.contains(keyOf(resource, size, true));
}

qint64 PictureStore::bytesOf(const Entry& e) {
    auto sizeOf = [](const QPixmap& pm) {
        return qint64(pm.width()) * pm.height() * std::max(1, pm.depth()) / 8;
    };
    qint64 bytes = sizeOf(e.pixmap);
    if (e.frames)
        for (const QPixmap& f : e.frames->frames)
            bytes += sizeOf(f);
    return bytes;
}

qint64 PictureStore::heldBytes() const {
    qint64 bytes = 0;
    for (const Entry& e : m_entries)
        bytes += bytesOf(e);
    return bytes;
}

qint64 PictureStore::heldBytesOnlyBeneath(const QObject* root) const {
    const auto beneath = [root](const QObject* user) {
        for (const QObject* o = user; o; o = o->parent())
            if (o == root)
                return true;
        return false;
    };
    QSet<Key> inside, outside;
    for (auto user = m_held.cbegin(); user != m_held.cend(); ++user) {
        QSet<Key>& into = beneath(user.key()) ? inside : outside;
        for (const QList<Key>& keys : *user)
            for (const Key& key : keys)
                into.insert(key);
    }
    qint64 bytes = 0;
    for (const Key& key : inside)
        if (!outside.contains(key))
            if (auto it = m_entries.constFind(key); it != m_entries.constEnd())
                bytes += bytesOf(*it);
    return bytes;
}

namespace pictures {

namespace {
qreal ratioOf(const QPaintDevice* device) {
    return device ? device->devicePixelRatioF() : 1.0;
}

void place(QPainter& p, const QRectF& target, const QPixmap& picture) {
    p.drawPixmap(target, picture, QRectF(picture.rect()));
}
void place(QPainter& p, const QRectF& target, const QImage& picture) {
    p.drawImage(target, picture, QRectF(picture.rect()));
}

// A picture decoded for `where` put there at its decoded size on whole device pixels: copied,
// not resampled (unless the painter turns or tilts it).
template <class Picture> void drawWhole(QPainter& p, const QRectF& where, const Picture& picture) {
    if (picture.isNull())
        return;
    const qreal dpr = ratioOf(p.device());
    const QRectF placed(QPointF(std::round(where.x() * dpr) / dpr, std::round(where.y() * dpr) / dpr),
                        QSizeF(picture.size()) / dpr);
    inClipBands(p, placed, [&] { place(p, placed, picture); });
}

// Under a clip of several rectangles, the raster engine lays the clip out as an entry of 16
// bytes for each of its rectangles on each row it spans, anew for every paint that draws through
// it. Bands keep that within this many entries (64 KiB), which the allocator serves from its heap
// instead of mapping pages for it on every frame.
constexpr qint64 clipLayoutMax = 4096;
// A band's fill stays on this thread while it has fewer spans (a clip rectangle on one row) than
// the 96 at which the engine wakes its thread pool: for a band, that costs more than it saves.
constexpr qint64 bandSpansMax = 95;

// The rectangles of a clip (device pixels) on rows [top, bottom).
struct ClipRows {
    const QRect* first;
    const QRect* last;
    int top;
    int bottom;
    // The entries the engine lays them out in.
    qint64 layout() const {
        const qint64 rects = last - first;
        if (rects < 2)
            return 0; // one rectangle is clipped to as such
        return rects * (std::min(bottom, last[-1].bottom() + 1) - std::max(top, first->top()));
    }
};

ClipRows clipRows(const QRegion& clip, int top, int bottom) {
    // A region's rectangles run in bands of rows, top to bottom, those of a band sharing its rows.
    const QRect* first =
        std::partition_point(clip.begin(), clip.end(), [&](const QRect& r) { return r.bottom() < top; });
    const QRect* last =
        std::partition_point(first, clip.end(), [&](const QRect& r) { return r.top() < bottom; });
    return {first, last, top, bottom};
}

// The rows at which `rows` are cut into parts within clipLayoutMax and bandSpansMax.
QList<int> clipCuts(const ClipRows& rows) {
    QList<int> cuts;
    int start = rows.top;
    qint64 rects = 0, spans = 0; // of the part begun at `start`
    for (const QRect* r = rows.first; r != rows.last;) {
        const int top = std::max(r->top(), rows.top);
        const int bottom = std::min(r->bottom() + 1, rows.bottom);
        qint64 n = 0;
        for (const int t = r->top(); r != rows.last && r->top() == t; ++r)
            ++n;
        if (rects > 0 &&
            ((bottom - start) * (rects + n) > clipLayoutMax || spans + n * (bottom - top) > bandSpansMax)) {
            cuts.append(top);
            rects = spans = 0;
        }
        if (rects == 0) {
            start = top;
            // A band of the region too large by itself: as many of its rows at a time as fit.
            const int fit = int(std::max<qint64>(1, bandSpansMax / n));
            while (n * (bottom - start) > bandSpansMax && bottom - start > fit) {
                start += fit;
                cuts.append(start);
            }
        }
        rects += n;
        spans += n * (bottom - std::max(top, start));
    }
    return cuts;
}
} // namespace

QList<QRectF> rowBands(const QPainter& p, const QRectF& area, bool smallFills) {
    const qreal top = std::floor(area.top());
    QList<qreal> cuts;
    bool underClip = false; // drawn clipped to its rows, cut or not
    const QTransform toDevice = p.deviceTransform();
    const QPaintEngine* engine = p.paintEngine();
    if (engine && toDevice.type() <= QTransform::TxScale && toDevice.m22() > 0) {
        const QRegion clip = engine->systemClip();
        // What the engine lays out now: the system clip, or its rows within the painter's clip.
        const QRect now =
            p.hasClipping() ? toDevice.mapRect(p.clipBoundingRect()).toAlignedRect() : clip.boundingRect();
        if (clipRows(clip, now.top(), now.bottom() + 1).layout() > clipLayoutMax) {
            underClip = true;
            const QRect drawn = toDevice.mapRect(area).toAlignedRect() & now;
            for (const int row : clipCuts(clipRows(clip, drawn.top(), drawn.bottom() + 1)))
                cuts.append((row - toDevice.dy()) / toDevice.m22());
        }
    }
    if (smallFills) {
        constexpr double rowsPerBand = 64, largest = 256;
        const qreal dpr = ratioOf(p.device());
        const double step = rowsPerBand / dpr;
        if (area.height() > step && area.height() * dpr <= largest)
            for (double y = top + step; y < area.bottom(); y += step)
                cuts.append(y);
    }
    if (cuts.isEmpty() && !underClip)
        return {};
    std::sort(cuts.begin(), cuts.end());
    QList<QRectF> bands;
    qreal y = top;
    for (const qreal cut : cuts) {
        if (cut >= area.bottom())
            break;
        if (cut <= y)
            continue;
        bands.append(QRectF(area.left() - 1, y, area.width() + 2, cut - y));
        y = cut;
    }
    bands.append(QRectF(area.left() - 1, y, area.width() + 2, std::ceil(area.bottom()) + 1 - y));
    return bands;
}

QSize deviceSize(QSizeF logical, qreal dpr) {
    return QSize(int(std::lround(logical.width() * dpr)), int(std::lround(logical.height() * dpr)));
}

PictureRequest requestFor(const QWidget* w, const QString& path) {
    return {path, deviceSize(QSizeF(w->size()), w->devicePixelRatioF())};
}

// The widget a picture of itself is being painted for (UI thread only).
static const QObject* g_paintingFor = nullptr;

PaintingFor::PaintingFor(const QObject* widget) : m_previous(g_paintingFor) {
    g_paintingFor = widget;
}

PaintingFor::~PaintingFor() {
    g_paintingFor = m_previous;
}

// Who holds what a painter draws: the widget it paints, or the one a PaintingFor names.
static QObject* userOf(const QPainter& p) {
    QObject* user = dynamic_cast<QWidget*>(p.device());
    return user ? user : const_cast<QObject*>(g_paintingFor);
}

QPixmap forPainter(QPainter& p, const QRectF& where, const QString& path) {
    return PictureStore::instance().picture(path, deviceSize(where.size(), ratioOf(p.device())), userOf(p));
}

QPixmap forWidget(QWidget* w, const QString& path, QSizeF logicalSize) {
    const qreal dpr = w ? w->devicePixelRatioF() : 1.0;
    QPixmap pm = PictureStore::instance().picture(path, deviceSize(logicalSize, dpr), w);
    pm.setDevicePixelRatio(dpr);
    return pm;
}

void draw(QPainter& p, const QRectF& where, const QString& path) {
    drawWhole(p, where, forPainter(p, where, path));
}

bool drawWhenPrepared(QPainter& p, const QRectF& where, const QString& path) {
    QObject* user = userOf(p);
    PictureStore& store = PictureStore::instance();
    const QSize size = deviceSize(where.size(), ratioOf(p.device()));
    // A picture that is not bundled is held as a null one: nothing to draw, nothing to ask for.
    if (const std::optional<QPixmap> held = store.prepared(path, size, user)) {
        drawWhole(p, where, *held);
        return true;
    }
    QPointer<QWidget> widget(qobject_cast<QWidget*>(user));
    if (widget)
        store.prepare({{path, size}}, widget, [widget] {
            if (widget)
                widget->update();
        });
    return false;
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

void paintUnseen(QWidget* w) {
    if (!w)
        return;
    // Every paint is clipped away: only what the widgets ask for counts.
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    w->render(&nothing, QPoint(), QRegion(w->rect()), QWidget::DrawChildren);
}

void copyRegion(QPainter& p, const QRegion& region, const QPixmap& backdrop) {
    const qreal dpr = backdrop.devicePixelRatio();
    const auto copy = [&](const QRect& part) {
        inRowBands(p, part, [&] {
            p.drawPixmap(part, backdrop, QRectF(QPointF(part.topLeft()) * dpr, QSizeF(part.size()) * dpr));
        });
    };
    // Under a clip of many rectangles, the parts in each band of its rows at a time.
    const QRect all = region.boundingRect();
    drawInBands(p, all, rowBands(p, all, false), [&](const QRectF& band) {
        for (const QRect& part : region)
            if (band.intersects(part))
                copy(part);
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

QImage DecodedPictures::image(const QString& path, QSize size) {
    const auto key = qMakePair(path, qMakePair(size.width(), size.height()));
    auto it = m_images.constFind(key);
    if (it == m_images.constEnd())
        it = m_images.insert(key, PictureStore::decode(path, size));
    return *it;
}

void DecodedPictures::draw(QPainter& p, const QRectF& where, const QString& path) {
    pictures::drawWhole(p, where,
                        image(path, pictures::deviceSize(where.size(), pictures::ratioOf(p.device()))));
}

PagePictures::PagePictures(QObject* page) : QObject(page) {}

void PagePictures::want(const QList<PictureRequest>& wanted) {
    if (m_generation > 0 && wanted == m_wanted)
        return;
    m_wanted = wanted;
    m_ready = false;
    const int generation = ++m_generation;
    QPointer<PagePictures> self(this);
    PictureStore::instance().prepare(wanted, parent(), [self, generation] {
        if (!self || generation != self->m_generation)
            return;
        self->m_ready = true;
        emit self->ready();
    });
}

} // namespace vg
