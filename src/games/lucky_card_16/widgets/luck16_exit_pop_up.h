#pragma once

#include "shell/widgets/confirmation_pop_up.h"

namespace vg {

// Lucky 16's quit dialog: "Are you sure you want quit this game?" with "Yes", which runs its
// action and nothing else, and "No", which closes it; a tap outside also closes it.
class Luck16ExitPopUp : public ConfirmationPopUp {
    Q_OBJECT
public:
    explicit Luck16ExitPopUp(std::function<void()> onYes, QWidget* parent = nullptr);
};

} // namespace vg
