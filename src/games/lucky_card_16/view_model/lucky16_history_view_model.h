#pragma once

#include "framework/observable.h"
#include "games/lucky_card_16/model/lucky16_history_model.h"
#include "games/lucky_card_16/model/report_history_model.h"
#include "games/lucky_card_16/model/today_result_model.h"

#include <optional>

namespace vg {

// What the Lucky 16 info dialog shows: the last tickets, today's results and a report.
class Lucky16HistoryViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<lucky16::Lucky16HistoryModel>& history() const { return m_history; }
    const std::optional<lucky16::TodayResultDataModel>& todayResult() const { return m_todayResult; }
    const std::optional<lucky16::ReportDetailsModel>& report() const { return m_report; }
    bool reportLoading() const { return m_reportLoading; }

private:
    std::optional<lucky16::Lucky16HistoryModel> m_history;
    std::optional<lucky16::TodayResultDataModel> m_todayResult;
    std::optional<lucky16::ReportDetailsModel> m_report;
    bool m_reportLoading = false;
};

} // namespace vg
