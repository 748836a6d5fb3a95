/*
 * Supplies the shared confirmation dialog with a message, or the default one if none is given, and
 * a font function that recomputes the text sizes whenever the dialog is laid out again.
 */
#include "shell/widgets/exit_pop_up.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

namespace vg {

ExitPopUp::ExitPopUp(std::function<void()> onYes, std::optional<QString> message, QWidget* parent)
    : ConfirmationPopUp(
          std::move(onYes), message.value_or(defaultMessage),
          [] {
              const QString roboto = QStringLiteral("roboto");
              return Fonts{uiFont(roboto, textSize(0.03, 16), 900), uiFont(roboto, textSize(0.03, 14), 600),
                           uiFont(QString(), textSize(0.03, 14), 400), std::nullopt};
          },
          parent) {}

} // namespace vg
