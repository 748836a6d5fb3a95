#pragma once

#include "framework/observable.h"
#include "games/lucky_card_new/model/lucky_new_models.h"

#include <optional>

namespace vg {

// The terminal's bet history and its report, behind the info dialog's tabs.
class Lucky12NewHistoryViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // The last answer that came with "success" true; kept while the dialog is closed.
    const std::optional<lucky_new::Lucky12NewHistoryModel>& historyModel() const { return m_historyModel; }
    const std::optional<lucky_new::ReportDetailsNewModel>& reportDetails() const { return m_reportDetails; }
    bool reportLoading() const { return m_reportLoading; }

private:
    std::optional<lucky_new::Lucky12NewHistoryModel> m_historyModel;
    std::optional<lucky_new::ReportDetailsNewModel> m_reportDetails;
    bool m_reportLoading = false;
};

} // namespace vg
