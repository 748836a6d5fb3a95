#pragma once

#include "games/common/widgets/picture_button.h"

#include <optional>

namespace vg {

// Lucky 16's picture button: its label in white bold over "assets/lucky_16/l_btn.png". Unless
// given, it is 9 % of the screen width by 6 % of its height, the label 2.5 % of the height on
// wide screens and 12 otherwise.
class Lucky16Btn : public PictureButton {
    Q_OBJECT
public:
    struct Size {
        std::optional<double> fontSize;
        std::optional<double> height;
        std::optional<double> width;
    };

    Lucky16Btn(QString text, std::function<void()> onTap, QWidget* parent = nullptr);
    Lucky16Btn(QString text, std::function<void()> onTap, Size size, QWidget* parent = nullptr);

    const QString& text() const { return title(); }
    // The label's size as painted.
    double labelSize() const;
    // Follows the screen metrics (the sizes not given are fractions of them).
    void relayout();
    // A shaded button lies under a black shade at half opacity (9 % of the screen width by 6 %
    // of its height, rounded) and takes no tap.
    void setShaded(bool shaded);
    bool shaded() const { return m_shaded; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool tapsBlocked() const override { return m_shaded; }

private:
    Size m_size;
    bool m_shaded = false;
};

} // namespace vg
