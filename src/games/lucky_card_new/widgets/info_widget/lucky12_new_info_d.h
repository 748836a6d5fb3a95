#pragma once

#include "games/common/info/info_dialog.h"

namespace vg {

class Route;

// The Lucky Card New info dialog: "RESULT", "GAME HISTORY", "REPORT" and "UNCLAIMED TICKETS".
// It lies above every page, so it works on the app-wide view models and controller.
class Lucky12NewInfoD : public info::InfoDialogFrame {
    Q_OBJECT
public:
    explicit Lucky12NewInfoD(QWidget* parent = nullptr);

    // Opens the dialog over `from`'s navigator, modal: a tap outside it does not close it.
    static Route* open(QWidget* from);

    // Starts today's loads of every tab's data, none awaited.
    void onFirstFrame() override;

protected:
    QWidget* buildTab(int index) override;
    // 37 % of the screen width.
    double contentHeight() const override;
};

} // namespace vg
