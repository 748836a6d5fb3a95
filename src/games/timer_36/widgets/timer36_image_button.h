#pragma once

#include "shell/widgets/picture_label.h"

#include <functional>

namespace vg::timer36 {

// A picture stretched over its box that runs its action on a tap.
class ImageButton : public PictureLabel {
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
