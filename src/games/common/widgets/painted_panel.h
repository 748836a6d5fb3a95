#pragma once

#include <QPainter>
#include <QWidget>

#include <functional>

namespace vg {

// A widget that paints itself with a function: the card game pages' small display panels. A
// release inside it runs onTap when set, for any mouse button or only the left one.
class PaintedPanel : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    enum class Taps { AnyButton, LeftButton };

    PaintedPanel(Painter painter, QWidget* parent, Taps taps = Taps::AnyButton);
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Painter m_painter;
    Taps m_taps;
};

} // namespace vg
