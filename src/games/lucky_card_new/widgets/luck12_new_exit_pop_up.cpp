/*
 * Gives the shared confirmation dialog this game's question and fonts, and builds plain labels
 * exactly as high as their glyphs.
 */
#include "games/lucky_card_new/widgets/luck12_new_exit_pop_up.h"

#include "framework/screen_metrics.h"
#include "shell/widgets/text_widgets.h"

#include <QLabel>

namespace vg {

Luck12NewExitPopUp::Luck12NewExitPopUp(std::function<void()> onYes, QWidget* parent)
    : ConfirmationPopUp(
          std::move(onYes), QStringLiteral("Are you sure you want quit this game?"),
          [] {
              // Passed as a function, not as ready fonts, so the sizes follow the screen metrics
              // at the time it is called.
              const QString roboto = QStringLiteral("roboto");
              return Fonts{uiFont(roboto, textSize(0.03, 16), 900), uiFont(roboto, textSize(0.03, 14), 600),
                           uiFont(QString(), textSize(0.03, 14), 400),
                           uiFont(QString(), textSize(0.025, 12), 400)};
          },
          parent) {}

namespace luck_12_new_exit_pop_up {

QLabel* textWidget(QColor color, const QString& text, double size, const QString& fontFamily, int fontWeight) {
    auto* label = new QLabel(text);
    // Without this QLabel would guess the format and could read text with tags in it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFont(uiFont(fontFamily, size, fontWeight));
    label->setContentsMargins(0, 0, 0, 0);
    label->setMargin(0);
    // The palette is a copy, so it has to be set back; WindowText is the role QLabel draws its
    // text with.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    // No leading beyond the glyphs themselves.
    label->setFixedHeight(QFontMetrics(label->font()).ascent() + QFontMetrics(label->font()).descent());
    return label;
}

} // namespace luck_12_new_exit_pop_up

} // namespace vg
