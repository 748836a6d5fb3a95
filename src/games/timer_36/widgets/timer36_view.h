#pragma once

#include "framework/navigator.h"
// The rules page the route table builds beside this one.
#include "games/timer_36/widgets/game36_rules.h"

#include <QPointer>

namespace vg {

class Timer36Controller;

// The Timer 36 page ("/game36View"); it plays on the registry's controller.
class Timer36View : public Page {
    Q_OBJECT
public:
    explicit Timer36View(QWidget* parent = nullptr);

    // The controller the page took at its start; none before the first frame.
    Timer36Controller* controller() const;

    void onFirstFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Timer36Controller> m_controller;
};

} // namespace vg
