#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/model/lucky12_history_model.h"
#include "games/lucky_card_16/model/report_history_model.h"

#include <optional>

namespace vg {

// The terminal's bet history and its report, behind the info dialog's tabs.
class Lucky12HistoryViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // The last answer that came with "success" true; kept while the dialog is closed.
    const std::optional<lucky12::Lucky12HistoryModel>& historyModel() const { return m_historyModel; }
    const std::optional<lucky16::ReportDetailsModel>& reportDetails() const { return m_reportDetails; }
    bool reportLoading() const { return m_reportLoading; }

private:
    std::optional<lucky12::Lucky12HistoryModel> m_historyModel;
    std::optional<lucky16::ReportDetailsModel> m_reportDetails;
    bool m_reportLoading = false;
};

} // namespace vg
