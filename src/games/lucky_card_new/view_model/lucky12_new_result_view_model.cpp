/*
 * Supplies this game's own parts of a result load, namely where its controller is found, how a
 * page is fetched and what a win shows, and leaves running them to the shared runLoad.
 */
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"

#include "games/common/round/result_loader.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"

namespace vg {

void Lucky12NewResultViewModel::setListData(QList<lucky_new::Result16> rows) {
    // The list is replaced before listeners are told, so one that reads results() at once gets the
    // new rows.
    m_results = std::move(rows);
    notifyListeners();
}

QCoro::Task<> Lucky12NewResultViewModel::lucky12ResultApi(PageContext place, QString date, int offset,
                                                          bool shouldInitialLoading) {
    // A QPointer reads as null, not as a dangling pointer, once the view model is destroyed.
    QPointer<Lucky12NewResultViewModel> self(this);
    ResultLoad load;
    load.place = place;
    load.shouldInitialLoading = shouldInitialLoading;
    load.refusalShowsMessage = false;
    load.controllerOf = [](const PageContext& p) -> CardBoardController* {
        return &p.read<LuckyCardNewController>();
    };
    load.fetch = [self, date, offset] { return fetchDrawResults(self, date, offset); };
    load.showWinPopUp = [](PageContext p, qint64 amount) {
        return showWinPopUp(p, amount, winBoard, QStringLiteral("YOU HAVE WON"), 0.05);
    };
    co_await runLoad(std::move(load));
}

} // namespace vg
