/*
 * Fills the widget with the picture m_asset names, passing the name on at each paint, so a new one
 * needs only a repaint.
 */
#include "shell/widgets/picture_label.h"

#include "framework/picture_store.h"

#include <QPainter>

namespace vg {

PictureLabel::PictureLabel(QString asset, QWidget* parent) : QWidget(parent), m_asset(std::move(asset)) {}

void PictureLabel::setAsset(const QString& asset) {
    if (asset == m_asset)
        return;
    m_asset = asset;
    update();
}

void PictureLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pictures::draw(p, rect(), m_asset);
}

} // namespace vg
