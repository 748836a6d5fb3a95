#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

namespace vg::pdf {

// A one-page A4 portrait document. `draw` paints in points (1/72 inch), its area being the
// page inside `marginPt` on all four sides, origin at that area's top-left corner.
QByteArray onePageA4(qreal marginPt, const std::function<void(QPainter&, const QRectF& area)>& draw);

// Where a file went, or why it did not.
struct Saved {
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Writes `bytes` as `fileName` in `folder`, creating the folder with its parents when missing.
// The file appears whole or not at all. `fileName` must be a plain name (no folder part).
Saved saveInFolder(const QString& folder, const QString& fileName, const QByteArray& bytes);

} // namespace vg::pdf
