#pragma once

#include "framework/observable.h"
#include "games/timer_36/model/timer36_history_model.h"
#include "games/timer_36/repo/timer36_history_repository.h"
#include "helper/response/api_response.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace vg {

// The history dialog's own view model, made afresh for each opening (never registered): the
// state of its one request for the user's last bets.
class Timer36GHViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // LOADING until an answer has been read, then COMPLETED with it or ERROR with the text of
    // what went wrong.
    const ApiResponse<timer36::Timer36GHModel>& history() const { return m_history; }

    // Fetches the history and moves `history` through its states, notifying at each. Completes
    // once the answer or the failure has been stored; never fails towards the caller. "success"
    // is not looked at.
    QCoro::Task<> timer36GHApi();

    // The text an error shows: the network layer's prefix and message, or the error's own.
    static QString errorText(const std::exception& error);

private:
    void setHistory(ApiResponse<timer36::Timer36GHModel> response);

    // Shared with a request under way, which may outlive the dialog and its view model.
    std::shared_ptr<Timer36GHRepository> m_repository = std::make_shared<Timer36GHRepository>();
    ApiResponse<timer36::Timer36GHModel> m_history = ApiResponse<timer36::Timer36GHModel>::loading();
};

} // namespace vg
