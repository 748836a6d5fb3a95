#pragma once

#include <QPainter>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace vg {

// A widget that paints itself with a function: the card game pages' small display panels. A
// release inside it runs onTap when set, for any mouse button or only the left one.
class PaintedPanel : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    enum class Taps { AnyButton, LeftButton };

    PaintedPanel(Painter painter, QWidget* parent, Taps taps = Taps::AnyButton);
    std::function<void()> onTap;

    // From now on a repaint that reaches none of the pixels the panel draws paints nothing: for
    // a panel beside an animation whose frames repaint the panel's edge. Those pixels are found
    // by drawing it once aside, anew after redraw() or a change of size; what it draws may then
    // change only through redraw().
    void paintOnlyItsInk();
    // What it draws has changed: it is repainted.
    void redraw();
    // How often the painter ran.
    int timesDrawn() const { return m_draws; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void paintWith(QPainter& p);
    // The bounds of what the painter draws.
    QRect ink();

    Painter m_painter;
    Taps m_taps;
    int m_draws = 0;
    bool m_onlyInk = false;
    std::optional<QRect> m_ink;
    QSize m_inkSize;
};

} // namespace vg
