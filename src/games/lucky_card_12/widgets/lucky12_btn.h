#pragma once

#include "games/common/widgets/card_paint.h" // getBoxDecoration, which users of the buttons draw with

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

namespace vg {

// The card games' picture button: the bet box stretched, its title centred in black.
class Lucky12Btn : public QWidget {
    Q_OBJECT
public:
    Lucky12Btn(QString title, std::function<void()> onTap, std::optional<double> height = std::nullopt,
               QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // A shaded button has a half-transparent black layer over it and does nothing.
    void setShaded(bool shaded);
    bool shaded() const { return m_shaded; }
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString m_title;
    std::function<void()> m_onTap;
    std::optional<double> m_height;
    QPixmap m_picture;
    bool m_shaded = false;
};

} // namespace vg
