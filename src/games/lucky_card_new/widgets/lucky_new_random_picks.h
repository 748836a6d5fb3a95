#pragma once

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

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QPointer<LuckyCardNewController> m_controller;
};

} // namespace vg
