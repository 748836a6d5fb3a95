#pragma once

#include "games/common/widgets/card_paint.h" // getBoxDecoration, which users of the buttons draw with

#include "games/common/widgets/picture_button.h"

#include <functional>
#include <optional>

namespace vg {

// The card games' picture button: the bet box stretched, its title centred in black.
class Lucky12Btn : public PictureButton {
    Q_OBJECT
public:
    Lucky12Btn(QString title, std::function<void()> onTap, std::optional<double> height = std::nullopt,
               QWidget* parent = nullptr);

    // A shaded button has a half-transparent black layer over it and does nothing.
    void setShaded(bool shaded);
    bool shaded() const { return m_shaded; }
    void relayout();
    // Where the title is written, and its size: the largest up to its own that fits.
    QRectF titleBox() const;
    QFont titleFont() const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool tapsBlocked() const override { return m_shaded; }

private:
    std::optional<double> m_height;
    bool m_shaded = false;
};

} // namespace vg
