#pragma once

#include "framework/observable.h"
#include "games/spin_to_win/model/spin_history_model.h"

#include <optional>

namespace vg {

// The player's bet history of the last successful answer.
class SpinHistoryViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<spin::SpinHistoryModel>& history() const { return m_history; }

private:
    std::optional<spin::SpinHistoryModel> m_history;
};

} // namespace vg
