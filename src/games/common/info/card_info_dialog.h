#pragma once

#include "games/common/info/card_info_tabs.h"
#include "games/common/info/info_dialog.h"

#include <QColor>

namespace vg::info {

// A card game's info dialog: "RESULT", "GAME HISTORY", "REPORT" and "UNCLAIMED TICKETS" on the
// game's own tab classes. It lies above every page, so it works on the app-wide view models
// and controller. The game's dialog gives the content height and shows the first tab at the
// end of its constructor.
template <class Game, class ResultTab, class HistoryTab, class ReportTab, class UnclaimedTab>
class CardInfoDialog : public InfoDialogFrame {
public:
    // Starts today's loads of every tab's data, none awaited.
    void onFirstFrame() override { startOpeningLoads<Game>(this); }

protected:
    explicit CardInfoDialog(QWidget* parent)
        : InfoDialogFrame({QStringLiteral("RESULT"), QStringLiteral("GAME HISTORY"), QStringLiteral("REPORT"),
                           QStringLiteral("UNCLAIMED TICKETS")},
                          parent) {}

    QWidget* buildTab(int index) override {
        switch (index) {
        case 0:
            return new ResultTab;
        case 1:
            return new HistoryTab;
        case 2:
            return new ReportTab;
        case 3:
            return new UnclaimedTab;
        }
        return nullptr;
    }
};

// Opens a new `Dialog` over `from`'s navigator, modal: a tap outside it does not close it.
template <class Dialog> Route* openInfoDialog(QWidget* from) {
    Navigator* nav = Navigator::of(from);
    if (!nav)
        return nullptr;
    return nav->showDialog(new Dialog, QColor(0, 0, 0, 138), false);
}

} // namespace vg::info
