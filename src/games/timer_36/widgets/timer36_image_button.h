#pragma once

#include "shell/widgets/picture_label.h"

#include <functional>

namespace vg::timer36 {

// A picture stretched over its box, drawn once the store holds it at the box's size: until the
// page's pictures are in (or its own, prepared off the UI thread), it is empty.
class PictureBox : public PictureLabel {
    Q_OBJECT
public:
    explicit PictureBox(QString asset, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A picture box that runs its action on a tap.
class ImageButton : public PictureBox {
    Q_OBJECT
public:
    ImageButton(QString asset, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

} // namespace vg::timer36
