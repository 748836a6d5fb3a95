#pragma once

#include "games/common/info/info_view_models.h"
#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_12/repo/lucky12_history_repository.h"
#include "games/lucky_card_16/model/report_history_model.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

using Lucky12HistoryBase = info::BetHistoryViewModel<lucky12::Lucky12HistoryModel, lucky16::ReportDetailsModel>;

// The terminal's bet history and its report, behind the info dialog's tabs. App-wide: the
// answers outlive the dialog, so the next opening first shows the old page.
class Lucky12HistoryViewModel : public Lucky12HistoryBase {
    Q_OBJECT
public:
    using Lucky12HistoryBase::Lucky12HistoryBase;

    Lucky12HistoryRepository repository;

    // One page of bets (dates "yyyy-MM-dd"). Completes once the answer has been handled;
    // every failure is dropped silently and leaves historyModel as it was.
    QCoro::Task<> lucky12HistoryApi(int offset, QString fromDate, QString toDate);

    // The totals from startDate to endDate ("yyyy-MM-dd"). A failure shows nothing and leaves
    // reportDetails cleared.
    QCoro::Task<> lucky12ReportHistoryApi(QString startDate, QString endDate);
};

} // namespace vg
