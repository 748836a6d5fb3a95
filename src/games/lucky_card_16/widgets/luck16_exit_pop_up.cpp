/*
 * Supplies the shared confirmation dialog with this game's question and a font builder: one
 * heavier, larger font for the first slot and the same label font for the next two.
 */
#include "games/lucky_card_16/widgets/luck16_exit_pop_up.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

namespace vg {

Luck16ExitPopUp::Luck16ExitPopUp(std::function<void()> onYes, QWidget* parent)
    : ConfirmationPopUp(
          std::move(onYes), QStringLiteral("Are you sure you want quit this game?"),
          [] {
              const QString roboto = QStringLiteral("roboto");
              const QFont label = uiFont(roboto, textSize(0.03, 14), 400);
              return Fonts{uiFont(roboto, textSize(0.03, 16), 900), label, label, std::nullopt};
          },
          parent) {}

} // namespace vg
