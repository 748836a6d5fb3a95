#pragma once

#include "framework/kept_picture.h"

#include <QPointer>
#include <QWidget>

namespace vg {

class LuckyCardNewController;

// The RANDOM PICKS box: "4" and "5" above "8" and "10"; a tap bets the chosen chip on that
// many random cards through the controller. It shows no chosen count.
class LuckyNewRandomPicks : public QWidget {
    Q_OBJECT
public:
    explicit LuckyNewRandomPicks(LuckyCardNewController* controller, QWidget* parent = nullptr);

    static const QList<int>& counts();
    QRectF buttonRect(int index) const;
    void relayout();
    // How often its picture was drawn (a repaint otherwise copies the kept one).
    int timesDrawn() const { return m_kept.drawCount(); }
    // Paints `region` of the box (its coordinates) with `p` at the box's origin: for a widget
    // over its edge that paints what lies beneath itself.
    void paintPart(QPainter& p, const QRegion& region);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void draw(QPainter& p) const;

    QPointer<LuckyCardNewController> m_controller;
    // It never changes; the chip row over its edge copies that part on every frame of the chosen
    // chip's turn.
    KeptPicture<bool> m_kept;
};

} // namespace vg
