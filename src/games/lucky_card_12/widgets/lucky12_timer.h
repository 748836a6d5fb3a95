#pragma once

#include <QPointer>
#include <QWidget>

namespace vg {

class CircularPercentIndicator;
class Lucky12Controller;

// The countdown: the gradient ring over the betting phase and the seconds in the middle.
class Lucky12Timer : public QWidget {
    Q_OBJECT
public:
    explicit Lucky12Timer(Lucky12Controller* controller, QWidget* parent = nullptr);

    // What the ring and the digits show for a tick.
    static double percentFor(int timerStatus, int timerBetTime);
    static QString digitsFor(int timerStatus, int timerBetTime);

    QString digits() const;
    bool betting() const;
    double percent() const;
    void relayout();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    QPointer<Lucky12Controller> m_controller;
    CircularPercentIndicator* m_ring = nullptr;
    QWidget* m_digits = nullptr;
};

} // namespace vg
