/*
 * Produces a one-page PDF in memory and stores bytes as a file in a folder. The two halves are
 * independent: onePageA4() returns the document, and saveInFolder() takes any bytes and reports
 * failure in its result rather than by throwing.
 */
#include "platform/pdf/pdf_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace vg::pdf {

QByteArray onePageA4(qreal marginPt, const std::function<void(QPainter&, const QRectF& area)>& draw) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72); // one device unit per point
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(marginPt, marginPt, marginPt, marginPt),
                                         QPageLayout::Point));
        QPainter painter(&writer);
        // The writer's origin is already the top-left of the area inside the margins.
        const QRectF area(QPointF(0, 0), writer.pageLayout().paintRect(QPageLayout::Point).size());
        // With a 36 point margin, A4's 595 by 842 points leave an area of 523 by 770.
        draw(painter, area);
        // Ending the painter completes the document, so it must happen before the bytes are
        // returned.
        painter.end();
    }
    return bytes;
}

Saved saveInFolder(const QString& folder, const QString& fileName, const QByteArray& bytes) {
    Saved out;
    if (folder.isEmpty()) {
        out.error = QStringLiteral("no Downloads folder is known");
        return out;
    }
    // Refusing both separators and the dot names keeps the joined path directly inside the folder.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName == QLatin1String(".") || fileName == QLatin1String("..")) {
        out.error = QStringLiteral("\"%1\" is not a file name").arg(fileName);
        return out;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        out.error = QStringLiteral("the folder %1 cannot be created").arg(folder);
        return out;
    }
    // Set before writing, so a failed write also leaves a path here; ok() tells the two apart.
    out.path = folder + QLatin1Char('/') + fileName;
    QSaveFile file(out.path);
    // QSaveFile writes to a temporary file that replaces the target at commit(). A short write
    // skips the commit, and an existing file of that name stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        out.error = QStringLiteral("%1 cannot be written (%2)").arg(out.path, file.errorString());
    return out;
}

} // namespace vg::pdf
