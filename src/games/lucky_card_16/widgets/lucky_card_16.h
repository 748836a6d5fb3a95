#pragma once

#include "framework/navigator.h"

#include <QPointer>

namespace vg {

class Lucky16Controller;

// The Lucky 16 page ("/lucky16"); it plays on the registry's controller.
class LuckyCard16 : public Page {
    Q_OBJECT
public:
    explicit LuckyCard16(QWidget* parent = nullptr);

    // The controller the page took at its start; none before the first frame.
    Lucky16Controller* controller() const;

    void onFirstFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Lucky16Controller> m_controller;
};

} // namespace vg
