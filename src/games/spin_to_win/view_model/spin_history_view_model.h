#pragma once

#include "framework/observable.h"
#include "games/spin_to_win/model/spin_history_model.h"
#include "games/spin_to_win/repo/spin_history_repository.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace vg {

// The player's bet history of the last successful answer.
class SpinHistoryViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    SpinHistoryRepository repository;

    const std::optional<spin::SpinHistoryModel>& history() const { return m_history; }

    // Asks for the last 10 bets of the stored user (nothing without one); an answer whose
    // "success" is true replaces the whole history, anything else changes and shows nothing.
    // Completes once the answer has been handled. Never throws.
    QCoro::Task<> spinHistoryApi();
    void setListData(spin::SpinHistoryModel model);

private:
    std::optional<spin::SpinHistoryModel> m_history;
};

} // namespace vg
