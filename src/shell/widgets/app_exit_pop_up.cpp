#include "shell/widgets/app_exit_pop_up.h"

#include "shell/widgets/text_widgets.h"

namespace vg {

AppExitPopUp::AppExitPopUp(std::function<void()> onYes, QWidget* parent)
    : ConfirmationPopUp(
          std::move(onYes), QStringLiteral("Are you sure you want exit this app?"),
          [] {
              const QString roboto = QStringLiteral("roboto");
              // "Yes" and "No" keep the application's default text style.
              return Fonts{uiFont(roboto, 16, 900), uiFont(roboto, 14, 600), QFont(), std::nullopt};
          },
          parent) {}

} // namespace vg
