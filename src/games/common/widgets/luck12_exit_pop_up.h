#pragma once

#include "shell/widgets/confirmation_pop_up.h"

namespace vg {

// The card games' quit dialog: "Are you sure you want quit this game?", with a smaller "No".
class Luck12ExitPopUp : public ConfirmationPopUp {
    Q_OBJECT
public:
    explicit Luck12ExitPopUp(std::function<void()> onYes, QWidget* parent = nullptr);
};

} // namespace vg
