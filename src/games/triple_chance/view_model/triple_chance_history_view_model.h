#pragma once

#include "games/common/info/info_view_models.h"
#include "games/triple_chance/model/tc_report_details_model.h"
#include "games/triple_chance/model/triple_chance_history_model.h"
#include "games/triple_chance/repo/triple_chance_history_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vg {

using TripleChanceHistoryBase =
    info::BetHistoryViewModel<triple_chance::TripleChanceHistoryModel, triple_chance::TcReportDetailsModel>;

// The terminal's Triple Chance tickets and its report, behind the info dialog's tabs. App-wide:
// the answers outlive the dialog, so the next opening first shows the old page.
class TripleChanceHistoryViewModel : public TripleChanceHistoryBase {
    Q_OBJECT
public:
    using TripleChanceHistoryBase::TripleChanceHistoryBase;

    TripleChanceHistoryRepository repository;

    // The last page that came with "success" true.
    const std::optional<triple_chance::TripleChanceHistoryModel>& history() const { return historyModel(); }
    // None while a report request runs and after a failed one.
    const std::optional<triple_chance::TcReportDetailsModel>& report() const { return reportDetails(); }

    // One page of tickets (dates "yyyy-MM-dd"). Completes once the answer has been handled;
    // every failure is dropped silently and leaves history as it was.
    QCoro::Task<> tripleChanceHistoryApi(int offset, QString fromDate, QString toDate) {
        return loadHistory(
            [this](QString userId, int pageOffset, QString from, QString to) {
                return repository.tripleChanceHistoryApi(std::move(userId), pageOffset, std::move(from),
                                                         std::move(to));
            },
            offset, std::move(fromDate), std::move(toDate));
    }

    // The totals from startDate to endDate ("yyyy-MM-dd"). A failure shows nothing and leaves
    // report cleared. Callers do not wait for it.
    QCoro::Task<> tcReportHistoryApi(QString startDate, QString endDate) {
        return loadReport([this](JsonMap body) { return repository.tcReportHistoryApi(std::move(body)); },
                          std::move(startDate), std::move(endDate));
    }
};

} // namespace vg
