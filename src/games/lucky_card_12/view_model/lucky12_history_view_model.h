#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_12/repo/lucky12_history_repository.h"
#include "games/lucky_card_16/model/report_history_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vg {

// The terminal's bet history and its report, behind the info dialog's tabs. App-wide: the
// answers outlive the dialog, so the next opening first shows the old page.
class Lucky12HistoryViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Lucky12HistoryRepository repository;

    // The last answer that came with "success" true; kept while the dialog is closed.
    const std::optional<lucky12::Lucky12HistoryModel>& historyModel() const { return m_historyModel; }
    // The last report answer; none while a report request runs and after a failed one.
    const std::optional<lucky16::ReportDetailsModel>& reportDetails() const { return m_reportDetails; }
    bool reportLoading() const { return m_reportLoading; }

    // One page of bets (dates "yyyy-MM-dd"). Completes once the answer has been handled;
    // every failure is dropped silently and leaves historyModel as it was.
    QCoro::Task<> lucky12HistoryApi(int offset, QString fromDate, QString toDate);
    void setListData(lucky12::Lucky12HistoryModel model);

    // The totals from startDate to endDate ("yyyy-MM-dd"). A failure shows nothing and leaves
    // reportDetails cleared.
    QCoro::Task<> lucky12ReportHistoryApi(QString startDate, QString endDate);
    void setReportLoading(bool value);

private:
    std::optional<lucky12::Lucky12HistoryModel> m_historyModel;
    std::optional<lucky16::ReportDetailsModel> m_reportDetails;
    bool m_reportLoading = false;
};

} // namespace vg
