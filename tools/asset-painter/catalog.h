#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

#include "synth.h"

class QPainter;

namespace painter {

// What one asset turns into: the file's bytes, and a picture of it for the contact sheet
// (null for sounds).
struct Output {
    QByteArray bytes;
    QImage preview;
};

// Paints one image onto a transparent canvas; `area` is the whole canvas.
using ImagePaint = std::function<void(QPainter &p, const QRectF &area)>;
// Paints frame `frame` of `frames` of an animation onto a transparent canvas.
using FramePaint = std::function<void(QPainter &p, const QRectF &area, int frame, int frames)>;

// Every asset the terminal ships, by its path under "assets/". Folder registrars fill it;
// making an asset is deferred so that the runner can make them in parallel.
class Catalog {
public:
    struct Entry {
        QString path;
        std::function<Output()> make;
    };

    enum class Canvas {
        Transparent, // drawn over other art: alpha outside the shape
        Opaque,      // a background: every pixel covered, stored without alpha
    };

    // Whether a picture also ships as its pixels (vg::decodedCopyPath()), for a screen whose
    // first frame must not wait for the PNG's decode.
    enum class Pixels {
        PngOnly,
        AlsoDecoded,
    };

    // A PNG painted on a canvas of `size`.
    void image(const QString &path, QSize size, ImagePaint paint, Canvas canvas = Canvas::Transparent,
               Pixels pixels = Pixels::PngOnly);
    // A PNG from a ready-made QImage, for pictures that need pixel access.
    void imageBuilt(const QString &path, std::function<QImage()> build);
    // A JPEG photograph-like picture, opaque.
    void jpeg(const QString &path, QSize size, ImagePaint paint);
    // A looping animated GIF of `frames` frames, each shown `delayMs`; its first frame is the
    // contact sheet's picture.
    void animation(const QString &path, QSize size, int frames, int delayMs, FramePaint paint);
    // An MP3 encoded from synthesized PCM.
    void sound(const QString &path, std::function<Pcm()> synth);

    // Sorted by path, so every run lists, writes and bundles in the same order.
    std::vector<Entry> entries() const;

private:
    void add(const QString &path, std::function<Output()> make);
    std::vector<Entry> entries_;
};

using Registrar = void (*)(Catalog &);

// Every folder's registrar (all_assets.cpp).
Catalog fullCatalog();

} // namespace painter
