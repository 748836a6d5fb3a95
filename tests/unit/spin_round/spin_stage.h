#pragma once

#include "common/fake_spin_api.h"
#include "common/round_window.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_bet_view_model.h"
#include "games/spin_to_win/view_model/spin_history_view_model.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/view_model/spin_utils.h"

namespace vg::test {

// A window with the app-wide view models Spin to Win looks up and one page at "/zivu2Dod"
// that plays on the registry's controller. Time is virtual; the session's user id is "1".
struct SpinStage : RoundWindow {
    SpinController* controller = nullptr;
    // What the wheel was asked, in order: "start", "stop N".
    QStringList wheel;

    explicit SpinStage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"),
                       QString realtimeUrl = QStringLiteral("ws://127.0.0.1:1"))
        : RoundWindow(apiUrl, realtimeUrl, QStringLiteral("/zivu2Dod"), [](Scope& root) {
              root.provide<SpinController>();
              root.provide<SpinBetViewModel>();
              root.provide<SpinResultViewModel>();
              root.provide<SpinHistoryViewModel>();
          }) {
        controller = &appInstance<SpinController>();
        controller->setSpinStartWheel([this] { wheel.append("start"); });
        controller->setSpinStopWheel([this](int i) { wheel.append(QStringLiteral("stop %1").arg(i)); });
    }

    ~SpinStage() {
        SpinUtils::toastEntry = nullptr;
        SpinUtils::isToastShown = false;
        SpinUtils::winToastEntry = nullptr;
        SpinUtils::isWinToastShown = false;
    }

    SpinResultViewModel& results() { return appInstance<SpinResultViewModel>(); }
    SpinHistoryViewModel& history() { return appInstance<SpinHistoryViewModel>(); }

    // A tick as the server sends it.
    void tick(int status, int seconds) {
        controller->handleTick(
            QJsonValue(QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(seconds).arg(status)),
            context());
    }

    // The texts on screen now: the game's message toast, its win toast and the shell's toast.
    static QString messageToast() { return SpinUtils::textOf(SpinUtils::toastEntry.data()); }
    static QString winToast() { return SpinUtils::textOf(SpinUtils::winToastEntry.data()); }
    static QString shellToast() { return toastText(); }
};

// Records each message toast that appears (a new entry), by polling after every step.
struct ToastLog {
    QPointer<QWidget> last;
    QStringList shown;
    void poll() {
        QWidget* now = SpinUtils::toastEntry.data();
        if (now && now != last.data() && !now->isHidden())
            shown.append(SpinUtils::textOf(now));
        last = now;
    }
};

} // namespace vg::test
