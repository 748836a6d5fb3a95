/*
 * Fetches the stored user's bet history and tells listeners when a new one replaces it; a missing
 * user, an exception or an unsuccessful answer leaves the stored history as it was.
 */
#include "games/spin_to_win/view_model/spin_history_view_model.h"

#include "shell/view_model/user_view_model.h"

#include <QPointer>

namespace vg {

void SpinHistoryViewModel::setListData(spin::SpinHistoryModel model) {
    m_history = std::move(model);
    notifyListeners();
}

QCoro::Task<> SpinHistoryViewModel::spinHistoryApi() {
    QPointer<SpinHistoryViewModel> self(this);
    std::optional<spin::SpinHistoryModel> answer;
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self || !token)
            co_return;
        answer = co_await repository.spinHistoryApi(*token);
    } catch (...) {
    }
    // self comes first, because the object may be gone after the wait.
    if (!self || !answer || answer->success != true)
        co_return;
    setListData(std::move(*answer));
}

} // namespace vg
