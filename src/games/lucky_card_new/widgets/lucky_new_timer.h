#pragma once

#include <QPointer>
#include <QWidget>

namespace vg {

class LuckyCardNewController;

// The countdown: the ring picture with the seconds of the betting phase in green digits.
class LuckyNewTimer : public QWidget {
    Q_OBJECT
public:
    explicit LuckyNewTimer(LuckyCardNewController* controller, QWidget* parent = nullptr);

    // The digits for a tick: the seconds with at least two digits while betting, else "00".
    static QString digitsFor(int timerStatus, int timerBetTime);
    QString digits() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<LuckyCardNewController> m_controller;
};

} // namespace vg
