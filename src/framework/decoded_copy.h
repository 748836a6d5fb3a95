#pragma once

#include <QSize>
#include <QString>

namespace vg {

// A picture that a first frame waits for is bundled twice: as its PNG and as its pixels, rows
// packed, in the byte order of the machine that built the bundle: QImage::Format_RGB32 for an
// opaque one, QImage::Format_ARGB32_Premultiplied for one with alpha. They are stored as they are
// so that the frame draws them in place, with no decode. This names the pixels of the picture
// `path` at `size`; the asset painter writes them, the picture store reads them.
inline QString decodedCopyPath(const QString& path, QSize size, bool withAlpha = false) {
    const QString stem = path.endsWith(QLatin1String(".png")) ? path.chopped(4) : path;
    return stem + QStringLiteral("@%1x%2.%3")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(withAlpha ? QStringLiteral("argb32pm") : QStringLiteral("rgb32"));
}

} // namespace vg
