/*
 * Turns painting callbacks into deferred jobs that each yield a file's bytes and a preview. The
 * public methods wrap a callback in a lambda holding its arguments by value, and add() checks the
 * path and stores the job. Nothing is painted or encoded until a caller runs an entry's make(), so
 * a bad path throws at registration while a failed build throws only when its job runs.
 */
#include "catalog.h"

#include "encoders.h"
#include "framework/decoded_copy.h"

#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace painter {

namespace {

QImage paintCanvas(QSize size, bool opaque, const ImagePaint &paint)
{
    QImage canvas(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    canvas.fill(opaque ? Qt::black : Qt::transparent);
    {
        // The inner block ends the painter before the canvas is handed on, so no painter is still
        // active on the returned image.
        QPainter p(&canvas);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        paint(p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return canvas;
}

} // namespace

void Catalog::image(const QString &path, QSize size, ImagePaint paint, Canvas kind, Pixels pixels)
{
    const bool opaque = kind == Canvas::Opaque;
    if (pixels == Pixels::AlsoDecoded) {
        // Painted a second time rather than kept from the PNG's painting: entries are made
        // apart, in parallel. The painting is the same, so are the pixels.
        if (!path.endsWith(QLatin1String(".png")))
            throw std::invalid_argument("only a PNG ships decoded: " + path.toStdString());
        // The raw copy is bare pixel memory, four bytes each without row padding: 10 by 10 gives
        // 400 bytes. The null preview keeps it off the contact sheet. paint is copied here because
        // the PNG job below moves it away.
        add(vg::decodedCopyPath(path, size, !opaque), [size, paint, opaque] {
            const QImage canvas = paintCanvas(size, opaque, paint);
            return Output{QByteArray(reinterpret_cast<const char *>(canvas.constBits()), canvas.sizeInBytes()), QImage()};
        });
    }
    add(path, [size, paint = std::move(paint), opaque] {
        const QImage canvas = paintCanvas(size, opaque, paint);
        return Output{encodePng(canvas), canvas};
    });
}

void Catalog::jpeg(const QString &path, QSize size, ImagePaint paint)
{
    add(path, [size, paint = std::move(paint)] {
        const QImage canvas = paintCanvas(size, true, paint);
        return Output{encodeJpeg(canvas), canvas};
    });
}

void Catalog::animation(const QString &path, QSize size, int frames, int delayMs, FramePaint paint)
{
    if (frames < 2)
        throw std::invalid_argument("an animation needs two frames or more: " + path.toStdString());
    add(path, [size, frames, delayMs, paint = std::move(paint)] {
        std::vector<QImage> images;
        // Each frame starts on a fresh clear canvas, so nothing carries over from the one before.
        // With 8 frames f runs from 0 to 7, so f / frames stays below 1.
        for (int f = 0; f < frames; ++f)
            images.push_back(paintCanvas(size, false, [&](QPainter &p, const QRectF &r) { paint(p, r, f, frames); }));
        return Output{encodeGif(images, delayMs), images.front()};
    });
}

void Catalog::imageBuilt(const QString &path, std::function<QImage()> build)
{
    add(path, [build = std::move(build)] {
        const QImage image = build();
        if (image.isNull())
            throw std::runtime_error("painted image is empty");
        return Output{encodePng(image), image};
    });
}

void Catalog::sound(const QString &path, std::function<Pcm()> synth)
{
    add(path, [synth = std::move(synth)] { return Output{encodeMp3(synth()), QImage()}; });
}

void Catalog::add(const QString &path, std::function<Output()> make)
{
    // The ".." test looks at the whole text, so a name such as "a..b.png" is refused too.
    if (!path.startsWith(QLatin1String("assets/")) || path.contains(QLatin1String("..")))
        throw std::invalid_argument("asset path must lie under assets/: " + path.toStdString());
    const bool taken = std::any_of(entries_.begin(), entries_.end(), [&](const Entry &e) { return e.path == path; });
    if (taken)
        throw std::invalid_argument("asset registered twice: " + path.toStdString());
    entries_.push_back({path, std::move(make)});
}

std::vector<Catalog::Entry> Catalog::entries() const
{
    // Sorts a copy, so entries_ keeps its registration order. Since add() refuses duplicates, no
    // two paths tie.
    std::vector<Entry> sorted = entries_;
    std::sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) { return a.path < b.path; });
    return sorted;
}

} // namespace painter
