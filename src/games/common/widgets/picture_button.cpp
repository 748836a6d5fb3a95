/*
 * Keeps a button's title, picture path and action, and gives each game's subclass two ways to get
 * at the picture: as a pixmap or drawn into a rectangle.
 */
#include "games/common/widgets/picture_button.h"

#include "framework/picture_store.h"

#include <QMouseEvent>
#include <QPainter>

namespace vg {

PictureButton::PictureButton(QString title, std::function<void()> onTap, const QString& picture, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_onTap(std::move(onTap)), m_picture(picture) {
    setCursor(Qt::PointingHandCursor);
}

QPixmap PictureButton::picture() const {
    return pictures::forWidget(const_cast<PictureButton*>(this), m_picture, size());
}

void PictureButton::drawPicture(QPainter& p, const QRectF& where) const {
    pictures::draw(p, where, m_picture);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
    // The block is asked about at the release, so one that begins while the button is held still
    // stops the action.
    if (!tapsBlocked() && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace vg
