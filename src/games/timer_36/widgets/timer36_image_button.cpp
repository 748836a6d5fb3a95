#include "games/timer_36/widgets/timer36_image_button.h"

#include <QMouseEvent>

namespace vg::timer36 {

ImageButton::ImageButton(QString asset, std::function<void()> onTap, QWidget* parent)
    : PictureLabel(std::move(asset), parent), m_onTap(std::move(onTap)) {
    setObjectName(this->asset().section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

} // namespace vg::timer36
