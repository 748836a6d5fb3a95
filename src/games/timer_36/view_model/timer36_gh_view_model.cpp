/*
 * Runs the history request and keeps its state for listeners. timer36GHApi stores the loading
 * state, collects the outcome in a local and stores that once at the end through setHistory, which
 * also notifies.
 */
#include "games/timer_36/view_model/timer36_gh_view_model.h"

#include "helper/app_exception.h"
#include "shell/view_model/user_view_model.h"

#include <QPointer>

namespace vg {

QString Timer36GHViewModel::errorText(const std::exception& error) {
    if (const auto* app = dynamic_cast<const AppException*>(&error))
        return app->toString();
    return QString::fromUtf8(error.what());
}

void Timer36GHViewModel::setHistory(ApiResponse<timer36::Timer36GHModel> response) {
    m_history = std::move(response);
    notifyListeners();
}

QCoro::Task<> Timer36GHViewModel::timer36GHApi() {
    QPointer<Timer36GHViewModel> self(this);
    const std::shared_ptr<Timer36GHRepository> repository = m_repository;
    setHistory(ApiResponse<timer36::Timer36GHModel>::loading());
    std::optional<ApiResponse<timer36::Timer36GHModel>> outcome;
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        // With the view model gone there is nowhere to store an outcome, so no request is made.
        if (!self)
            co_return;
        if (!token) {
            outcome = ApiResponse<timer36::Timer36GHModel>::error(QStringLiteral("No user is signed in"));
        } else {
            timer36::Timer36GHModel model = co_await repository->timer36GHApi(*token);
            outcome = ApiResponse<timer36::Timer36GHModel>::completed(std::move(model));
        }
    } catch (const std::exception& e) {
        outcome = ApiResponse<timer36::Timer36GHModel>::error(errorText(e));
    } catch (...) {
        outcome =
            ApiResponse<timer36::Timer36GHModel>::error(QStringLiteral("The history could not be read"));
    }
    // Each path that gets here has filled `outcome` with the model, the no-user text or a caught
    // error, so it can be dereferenced.
    if (self)
        setHistory(std::move(*outcome));
}

} // namespace vg
