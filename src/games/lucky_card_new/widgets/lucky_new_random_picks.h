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

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void draw(QPainter& p) const;

    QPointer<LuckyCardNewController> m_controller;
    // It never changes; the turning chip beside it repaints its edge on every frame.
    KeptPicture<bool> m_kept;
};

} // namespace vg
