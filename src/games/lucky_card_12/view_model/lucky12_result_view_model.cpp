/*
 * Holds the last page of draws and describes a result load as a ResultLoad record, which the
 * shared runLoad then carries out.
 */
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"

#include "games/common/round/result_loader.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"

namespace vg {

// The rows are stored before listeners are told, so a listener that reads results() at once sees
// the new page.
void Lucky12ResultViewModel::setListData(QList<lucky12::Result16> rows) {
    m_results = std::move(rows);
    notifyListeners();
}

QCoro::Task<> Lucky12ResultViewModel::lucky12ResultApi(PageContext place, QString date, int offset,
                                                       bool shouldInitialLoading) {
    // A QPointer becomes null when the view model is destroyed, so the fetch lambda does not keep
    // a dangling this.
    QPointer<Lucky12ResultViewModel> self(this);
    ResultLoad load;
    load.place = place;
    load.shouldInitialLoading = shouldInitialLoading;
    load.refusalShowsMessage = true;
    load.controllerOf = [](const PageContext& p) -> CardBoardController* {
        return &p.read<Lucky12Controller>();
    };
    load.fetch = [self, date, offset] { return fetchDrawResults(self, date, offset); };
    load.showWinPopUp = [](PageContext p, qint64 amount) {
        return showWinPopUp(p, amount, QStringLiteral("assets/buttons/won_pop_up.png"));
    };
    co_await runLoad(std::move(load));
}

} // namespace vg
