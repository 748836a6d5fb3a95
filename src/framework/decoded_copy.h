#pragma once

#include <QSize>
#include <QString>

namespace vg {

// A full-window picture that a first frame waits for is bundled twice: as its PNG and as its
// pixels (QImage::Format_RGB32, rows packed, in the byte order of the machine that built the
// bundle), stored as they are so that the frame draws them in place, with no decode. This names
// the pixels of the picture `path` at `size`; the asset painter writes them, the picture store
// reads them.
inline QString decodedCopyPath(const QString& path, QSize size) {
    const QString stem = path.endsWith(QLatin1String(".png")) ? path.chopped(4) : path;
    return stem + QStringLiteral("@%1x%2.rgb32").arg(size.width()).arg(size.height());
}

} // namespace vg
