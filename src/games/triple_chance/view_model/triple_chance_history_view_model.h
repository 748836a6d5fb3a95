#pragma once

#include "framework/observable.h"
#include "games/triple_chance/model/tc_report_details_model.h"
#include "games/triple_chance/model/triple_chance_history_model.h"

#include <optional>

namespace vg {

// The terminal's Triple Chance tickets and its report, behind the info dialog's tabs.
class TripleChanceHistoryViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<triple_chance::TripleChanceHistoryModel>& history() const { return m_history; }
    const std::optional<triple_chance::TcReportDetailsModel>& report() const { return m_report; }
    bool reportLoading() const { return m_reportLoading; }

private:
    std::optional<triple_chance::TripleChanceHistoryModel> m_history;
    std::optional<triple_chance::TcReportDetailsModel> m_report;
    bool m_reportLoading = false;
};

} // namespace vg
