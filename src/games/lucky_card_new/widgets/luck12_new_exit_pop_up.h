#pragma once

#include "shell/widgets/confirmation_pop_up.h"

#include <QColor>
#include <QString>

class QLabel;

namespace vg {

// Lucky Card New's quit dialog: "Confirmation" in bold over "Are you sure you want quit this
// game?", shrunk to fit its line.
class Luck12NewExitPopUp : public ConfirmationPopUp {
    Q_OBJECT
public:
    explicit Luck12NewExitPopUp(std::function<void()> onYes, QWidget* parent = nullptr);
};

namespace luck_12_new_exit_pop_up {

// A start-aligned text in `color` at `size` px with no extra line height. The caller takes
// ownership (a layout or a parent).
QLabel* textWidget(QColor color, const QString& text, double size,
                   const QString& fontFamily = QStringLiteral("roboto"), int fontWeight = 400);

} // namespace luck_12_new_exit_pop_up

} // namespace vg
