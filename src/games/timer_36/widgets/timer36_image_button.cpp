/*
 * Paints a picture across its box and, in the button class, runs a callback when the left button
 * is released inside the box.
 */
#include "games/timer_36/widgets/timer36_image_button.h"

#include "framework/picture_store.h"

#include <QMouseEvent>
#include <QPainter>

namespace vg::timer36 {

PictureBox::PictureBox(QString asset, QWidget* parent) : PictureLabel(std::move(asset), parent) {}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pictures::drawWhenPrepared(p, rect(), asset());
}

ImageButton::ImageButton(QString asset, std::function<void()> onTap, QWidget* parent)
    : PictureBox(std::move(asset), parent), m_onTap(std::move(onTap)) {
    // Names the button after its file, so "assets/timer_36/double.png" gives "double"; the page
    // finds its buttons by this name.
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
