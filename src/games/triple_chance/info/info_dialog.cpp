/*
 * Sets up a four-tab dialog and starts its loads, with the data living in app-wide view models
 * that the tabs listen to. Construction drops results left from an earlier opening before the
 * first tab is shown, the first frame sends the requests, and disposal drops the results again. A
 * view model that cannot be found just has its step skipped.
 */
#include "games/triple_chance/info/info_dialog.h"

#include "framework/async.h"
#include "framework/registry.h"
#include "framework/screen_metrics.h"
#include "games/common/info/card_info_dialog.h"
#include "games/triple_chance/info/info_tabs.h"
#include "games/triple_chance/view_model/triple_chance_history_view_model.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/view_model/unclaimed_tc_view_model.h"

namespace vg::triple_chance {

using info::appWide;

InfoDialog::InfoDialog(QWidget* parent)
    : InfoDialogFrame({QStringLiteral("RESULT"), QStringLiteral("GAME HISTORY"), QStringLiteral("REPORT"),
                       QStringLiteral("UNCLAIMED TICKETS")},
                      parent) {
    // A load of an earlier dialog that ended after it closed must not stand for the game's draws.
    if (auto* results = appWide<TripleChanceResultViewModel>())
        results->forgetInfoResults();
    showFirstTab();
}

Route* InfoDialog::open(QWidget* from) {
    return info::openInfoDialog<InfoDialog>(from);
}

// Today serves as both ends of each date range, with offset 0 for the paged lists; detaching lets
// the loads run side by side.
void InfoDialog::onFirstFrame() {
    const QString day = info::sendForm(info::today());
    if (auto* history = appWide<TripleChanceHistoryViewModel>()) {
        detach(history->tripleChanceHistoryApi(0, day, day));
        detach(history->tcReportHistoryApi(day, day));
    }
    if (auto* unclaimed = appWide<UnclaimedTCViewModel>())
        detach(unclaimed->unclaimedTCHistoryApi(0, day, day));
    if (auto* results = appWide<TripleChanceResultViewModel>())
        detach(results->infoResultApi(PageContext(this), day, 0));
}

void InfoDialog::onDispose() {
    if (auto* results = appWide<TripleChanceResultViewModel>())
        results->forgetInfoResults();
}

// The case numbers follow the order of the titles given to the constructor, so a tab moved in one
// place must move in the other.
QWidget* InfoDialog::buildTab(int index) {
    switch (index) {
    case 0:
        return new ResultTripleC;
    case 1:
        return new GameTripleChanceHistory;
    case 2:
        return new ReportLucky12Details;
    case 3:
        return new UnClaimedTCTickets;
    }
    return nullptr;
}

// Taken from the width, not the height: a screen 1920 wide gives 710.4.
double InfoDialog::contentHeight() const {
    return 0.37 * screenWidth;
}

double InfoDialog::verticalPadding() const {
    return 0.06 * screenHeight;
}

} // namespace vg::triple_chance

namespace vg {

Route* openTripleChanceInfo(QWidget* page) {
    return triple_chance::InfoDialog::open(page);
}

} // namespace vg
