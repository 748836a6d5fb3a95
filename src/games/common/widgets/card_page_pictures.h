#pragma once

#include "framework/picture_store.h"

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace vg {

// A twelve-card game page's still painting (its background and what never changes on it),
// composed once per size over the part of the page where more than the background shows, and
// the pictures its board paints. For each layout the page paints
// itself once onto nothing to learn which pictures, at which sizes, it would ask for; they are
// decoded off the UI thread, and the board is hidden and the page black under its background
// until they are in. A member of the page it serves.
class CardPagePictures {
public:
    struct Parts {
        QString background; // stretched over the page
        // What never changes on the background, in the page's coordinates, and the rectangle it
        // paints within (elsewhere the background shows alone).
        std::function<void(QPainter&)> still;
        std::function<QRect()> stillArea;
        // The board's root; none while the page has none.
        std::function<QWidget*()> board;
        // Pictures the board shows only after a later change (a stake, a dialog), asked for with
        // those it paints now, so that the change finds them in.
        std::function<QList<PictureRequest>()> later;
    };

    CardPagePictures(QWidget* page, Parts parts);

    // Learns what the page paints as laid out now and has it prepared; the board shows once it
    // is in.
    void prepare();
    bool isReady() const { return m_pictures->isReady(); }
    // Paints `region` of the still painting, in the page's coordinates: the background alone
    // from its picture, the rest from the composed part. Nothing before the pictures are in.
    void paintBackdrop(QPainter& p, const QRegion& region);
    // Tells one composition of the still painting from the next (0 before the pictures are in).
    qint64 backdropKey();
    // The layout changed: the still painting is made anew when next painted.
    void forgetBackdrop() {
        m_composed = QPixmap();
        m_composedFor = QSize();
    }
    // Paints `region` of the page from the backdrop; while the pictures are on their way, black
    // with the background alone once that is in, and returns false.
    bool paint(QPainter& p, const QRegion& region);

private:
    void paintStill(QPainter& p) const;
    void showWhenReady();
    // The composed part, made anew when the page's size changed; none before the pictures are in.
    const QPixmap& composed();

    QPointer<QWidget> m_page;
    Parts m_parts;
    PagePictures* m_pictures;
    QPixmap m_composed;
    QRect m_composedArea; // in the page's coordinates
    QSize m_composedFor;  // the page's size in device pixels
};

} // namespace vg
