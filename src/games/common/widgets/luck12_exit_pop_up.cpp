/*
 * Hands the shared confirmation pop-up the quit question and its fonts. The fonts go in as a
 * function, so textSize works out their sizes when that function is called.
 */
#include "games/common/widgets/luck12_exit_pop_up.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

namespace vg {

Luck12ExitPopUp::Luck12ExitPopUp(std::function<void()> onYes, QWidget* parent)
    : ConfirmationPopUp(
          std::move(onYes), QStringLiteral("Are you sure you want quit this game?"),
          [] {
              const QString roboto = QStringLiteral("roboto");
              return Fonts{uiFont(roboto, textSize(0.03, 16), 900), uiFont(roboto, textSize(0.03, 14), 400),
                           uiFont(QString(), textSize(0.03, 14), 400),
                           uiFont(QString(), textSize(0.025, 12), 400)};
          },
          parent) {}

} // namespace vg
