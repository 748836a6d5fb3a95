/*
 * Opens the exit dialog for a page that has a SpinController, and returns null when there is none.
 * Confirming disconnects the controller first and then pushes the dashboard route; the QPointer
 * covers a controller destroyed while the dialog is open.
 */
#include "games/spin_to_win/widgets/spin_exit_dialog.h"

#include "framework/registry.h"
#include "games/common/widgets/lobby_game_exit.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "shell/widgets/exit_pop_up.h"

#include <QPointer>

namespace vg {

Route* showSpinExitDialog(QWidget* page) {
    QPointer<SpinController> controller;
    try {
        controller = &lookup<SpinController>(page);
    } catch (const LookupError&) {
        return nullptr;
    }
    return showExitDialog(
        page,
        [controller](Route* dialog) {
            if (controller)
                controller->disConnectToServer();
            if (Navigator* nav = Navigator::of(dialog))
                nav->pushNamed(QStringLiteral("/dashboard"));
        },
        [](std::function<void()> onYes) { return new ExitPopUp(std::move(onYes)); });
}

} // namespace vg
