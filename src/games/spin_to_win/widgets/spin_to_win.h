#pragma once

#include "framework/navigator.h"

#include <QPointer>

namespace vg {

class SpinController;

// The Spin to Win page ("/zivu2Dod"); it plays on the registry's controller.
class SpinToWin : public Page {
    Q_OBJECT
public:
    explicit SpinToWin(QWidget* parent = nullptr);

    // The controller the page took at its start; none before the first frame.
    SpinController* controller() const;
    // Chooses the sound icon's picture.
    bool soundOn() const { return m_soundOn; }

    void onFirstFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<SpinController> m_controller;
    bool m_soundOn = true;
};

} // namespace vg
