#include "games/common/widgets/picture_button.h"

#include <QMouseEvent>

namespace vg {

PictureButton::PictureButton(QString title, std::function<void()> onTap, const QString& picture, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_onTap(std::move(onTap)),
      m_picture(QStringLiteral(":/") + picture) {
    setCursor(Qt::PointingHandCursor);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e) {
    if (!tapsBlocked() && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace vg
