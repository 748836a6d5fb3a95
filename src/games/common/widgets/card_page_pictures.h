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
// composed once per size, and the pictures its board paints. For each layout the page paints
// itself once onto nothing to learn which pictures, at which sizes, it would ask for; they are
// decoded off the UI thread, and the board is hidden and the page black under its background
// until they are in. A member of the page it serves.
class CardPagePictures {
public:
    struct Parts {
        QString background; // stretched over the page
        // What never changes on the background, in the page's coordinates.
        std::function<void(QPainter&)> still;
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
    // The still painting at the page's size, made anew when the size changed; none before the
    // pictures are in.
    const QPixmap& backdrop();
    // The layout changed: the still painting is made anew when next asked for.
    void forgetBackdrop() { m_backdrop = QPixmap(); }
    // Paints `region` of the page from the backdrop; while the pictures are on their way, black
    // with the background alone once that is in, and returns false.
    bool paint(QPainter& p, const QRegion& region);

private:
    void paintStill(QPainter& p) const;
    void showWhenReady();

    QPointer<QWidget> m_page;
    Parts m_parts;
    PagePictures* m_pictures;
    QPixmap m_backdrop;
};

} // namespace vg
