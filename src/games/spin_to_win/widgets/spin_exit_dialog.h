#pragma once

#include "framework/navigator.h"

namespace vg {

// Leaving Spin to Win (the page's back action and its cancel icon): the shell's ExitPopUp with
// its default message over a transparent barrier that a tap closes. "Yes" closes the round's
// connection and opens the lobby on top; the dialog and the page stay beneath it. "No" closes
// the dialog. Yields the dialog's route (none without a navigator).
Route* showSpinExitDialog(QWidget* page);

} // namespace vg
