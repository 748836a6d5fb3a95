#pragma once

#include "common/fake_spin_api.h"
#include "common/round_window.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "platform/realtime/socket_io_client.h"

namespace vg::test {

// A window with the app-wide view models Timer 36 looks up and one page at "/game36View" that
// plays on the registry's controller. Time is virtual; the session's user id is "1".
struct Timer36Stage : RoundWindow {
    Timer36Controller* controller = nullptr;
    // What the wheel and the ball were asked, in order: "wheel", "ball", "stop wheel N", "stop ball N".
    QStringList wheels;

    explicit Timer36Stage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"),
                          QString realtimeUrl = QStringLiteral("ws://127.0.0.1:1"))
        : RoundWindow(apiUrl, realtimeUrl, QStringLiteral("/game36View"), [](Scope& root) {
              root.provide<Timer36Controller>();
              root.provide<Timer36LastResultViewModel>();
              root.provide<Timer36WinAViewModel>();
          }) {
        controller = &appInstance<Timer36Controller>();
        controller->setStartWheel([this] { wheels.append("wheel"); });
        controller->setStartWheels([this] { wheels.append("ball"); });
        controller->setStopWheel([this](int i) { wheels.append(QStringLiteral("stop wheel %1").arg(i)); });
        controller->setStopWheels([this](int i) { wheels.append(QStringLiteral("stop ball %1").arg(i)); });
    }

    Timer36LastResultViewModel& results() { return appInstance<Timer36LastResultViewModel>(); }
    Timer36WinAViewModel& winA() { return appInstance<Timer36WinAViewModel>(); }

    // The banner's picture while one is shown; empty otherwise.
    static QString bannerAsset() {
        QWidget* b = Utils::imageEntry.data();
        return b && !b->isHidden() ? b->property("asset").toString() : QString();
    }
    static void clearBanner() {
        if (Utils::imageEntry)
            Utils::imageEntry->hide();
    }
};

} // namespace vg::test
