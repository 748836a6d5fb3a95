#pragma once

#include "games/common/info/info_dialog.h"

class QWidget;

namespace vg {
class Route;
}

namespace vg::triple_chance {

// The Triple Chance info dialog: "RESULT", "GAME HISTORY", "REPORT" and "UNCLAIMED TICKETS".
// It lies above every page, so it works on the app-wide view models and controller; it always
// opens on RESULT with the draws the game loaded last.
class InfoDialog : public info::InfoDialogFrame {
    Q_OBJECT
public:
    explicit InfoDialog(QWidget* parent = nullptr);

    // Opens the dialog over `from`'s navigator, modal: a tap outside it does not close it.
    static Route* open(QWidget* from);

    // Starts today's loads of every tab's data, none awaited.
    void onFirstFrame() override;
    // The game's own draws are shown again from now on.
    void onDispose() override;

protected:
    QWidget* buildTab(int index) override;
    // 37 % of the screen width.
    double contentHeight() const override;
    // 6 % of the screen height.
    double verticalPadding() const override;
};

} // namespace vg::triple_chance

namespace vg {

// What the INFO button does: opens the info dialog over `page`; none when `page` is not in a
// navigator.
Route* openTripleChanceInfo(QWidget* page);

} // namespace vg
