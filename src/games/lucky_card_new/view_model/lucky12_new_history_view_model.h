#pragma once

#include "games/common/info/info_view_models.h"
#include "games/lucky_card_new/model/lucky_new_models.h"
#include "games/lucky_card_new/repo/lucky12_new_history_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

using Lucky12NewHistoryBase =
    info::BetHistoryViewModel<lucky_new::Lucky12NewHistoryModel, lucky_new::ReportDetailsNewModel>;

// The terminal's Lucky Card New bet history and its report, behind the info dialog's tabs.
// App-wide: the answers outlive the dialog, so the next opening first shows the old page.
class Lucky12NewHistoryViewModel : public Lucky12NewHistoryBase {
    Q_OBJECT
public:
    using Lucky12NewHistoryBase::Lucky12NewHistoryBase;

    Lucky12NewHistoryRepository repository;

    // One page of bets (dates "yyyy-MM-dd"). Completes once the answer has been handled;
    // every failure is dropped silently and leaves historyModel as it was.
    QCoro::Task<> lucky12HistoryApi(int offset, QString fromDate, QString toDate);

    // The totals from startDate to endDate ("yyyy-MM-dd"). A failure shows nothing and leaves
    // reportDetails cleared. Callers do not wait for it.
    QCoro::Task<> lucky12ReportHistoryApi(QString startDate, QString endDate);
};

} // namespace vg
