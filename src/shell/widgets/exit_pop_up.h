#pragma once

#include "shell/widgets/confirmation_pop_up.h"

#include <optional>

namespace vg {

// The quit or logout confirmation. "Yes" runs onYes and nothing else (onYes closes or leaves);
// "No" asks the host to close the dialog.
class ExitPopUp : public ConfirmationPopUp {
    Q_OBJECT
public:
    static inline const QString defaultMessage = QStringLiteral("Are you sure you want quit this game?");

    explicit ExitPopUp(std::function<void()> onYes, std::optional<QString> message = {},
                       QWidget* parent = nullptr);
};

} // namespace vg
