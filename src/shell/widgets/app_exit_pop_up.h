#pragma once

#include "shell/widgets/confirmation_pop_up.h"

namespace vg {

// The lobby's quit-application confirmation: the ExitPopUp layout with fixed texts and sizes.
class AppExitPopUp : public ConfirmationPopUp {
    Q_OBJECT
public:
    explicit AppExitPopUp(std::function<void()> onYes, QWidget* parent = nullptr);
};

} // namespace vg
