#pragma once

#include "games/timer_36/widgets/timer36_board.h"

#include <QWidget>

#include <array>

namespace vg {

// The four neighbour bets over their picture, with a cancel button above on the right: the
// content of a dialog that only the cancel button closes. It decides nothing: a tap on an area
// (its chip included) emits the area's bet id, the cancel button `cancelled()`.
class TimerNeighbourDialog : public QWidget {
    Q_OBJECT
public:
    explicit TimerNeighbourDialog(QWidget* parent = nullptr);

    // The bet ids of the areas, from the left.
    static constexpr std::array<int, 4> areaIds{206, 207, 208, 209};

    void setStakes(const timer36::Stakes& stakes);
    void setBets(const QList<JsonMap>& bets) { setStakes(timer36::stakesOf(bets)); }
    const timer36::Stakes& stakes() const { return m_stakes; }

    QSize sizeHint() const override;
    // In the widget's coordinates.
    QRectF cancelRect() const;
    QRectF pictureRect() const;
    QRectF stripRect() const;
    QRectF areaRect(int index) const;
    QRectF chipRect(int index) const;
    // The bet id of the area under a point; 0 for none.
    int areaAt(QPointF point) const;

signals:
    void areaTapped(int id);
    void cancelled();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QSizeF cancelSize() const;
    double contentTop() const;

    timer36::Stakes m_stakes;
};

} // namespace vg
