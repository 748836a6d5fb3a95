/*
 * Fetches the latest result and hands it to the controller, the wheel and the listeners. An answer
 * has to pass the checks for success, list, round number and wheel index before any state changes.
 * Flag 1 then stops the wheel and the ball if their draw is still on, waits and publishes; other
 * flags publish at once. Pointers are tested again after each wait, since their objects may be
 * gone.
 */
#include "games/timer_36/view_model/timer36_last_result_view_model.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"

#include <QPointer>

#include <optional>

namespace vg {

using namespace timer36;

QCoro::Task<bool> Timer36LastResultViewModel::timer36LastResultApi(int flag, PageContext page) {
    QPointer<Timer36LastResultViewModel> self(this);
    QPointer<Timer36Controller> controller;
    QPointer<ProfileViewModel> profile;
    QPointer<Timer36WinAViewModel> winA;
    try {
        controller = &page.read<Timer36Controller>();
        profile = &page.read<ProfileViewModel>();
        winA = &page.read<Timer36WinAViewModel>();
    } catch (const LookupError&) {
        co_return false;
    }
    // Taken before the request, so a later comparison shows whether a new draw began meanwhile:
    // asked for in epoch 3 and answered in epoch 4, the result may not stop the wheel.
    const int epoch = controller->drawEpoch();

    std::optional<Timer36LastResultModel> answer;
    try {
        answer = co_await repository.timer36LastResultApi();
    } catch (...) {
    }
    if (!self || !controller || !answer)
        co_return false;
    // A missing "success" is an empty optional, which also differs from true, so it counts as a
    // refusal.
    if (answer->success != true) {
        if (page.alive())
            Utils::show(answer->message.value_or(QStringLiteral("null")), page.page());
        co_return false;
    }
    if (!answer->data || answer->data->isEmpty())
        co_return false;
    const TimerData latest = answer->data->first();
    // An index the wheel does not have is no result: nothing may be looked up or stopped there.
    if (!latest.gamesNo || !latest.index || !controller->numberAt(*latest.index))
        co_return false;
    const int index = *latest.index;

    if (flag == 1) {
        // The wheel and the ball are the page's, and the draw they turn for must still be this
        // one: a late answer does not stop the next round's spin.
        if (page.alive() && controller->drawEpoch() == epoch && controller->timerStatus() == 2) {
            controller->notifyStop(index);
            controller->notifyStops(index);
        }
        co_await env().scheduler->sleep(std::chrono::seconds(5));
        if (!self || !controller)
            co_return false;
        // Passes the epoch from before the request, not the current one, so the controller can
        // tell an old answer. A games_no of 120 stands for a next round of 121.
        controller->takeRoundNumber(*latest.gamesNo, epoch);
        controller->notifyData(index);
        controller->setResultPending(false);
        controller->indResult(true);
        m_results = *answer->data;
        notifyListeners();
        // The win amount and the balance are read in detached tasks, so this one finishes without
        // waiting for them.
        if (winA)
            detach(winA->timer36WinAApi());
        if (profile && page.alive())
            detach(profile->profileApi(page));
        co_return true;
    }

    controller->takeRoundNumber(*latest.gamesNo, epoch);
    controller->notifyData(index);
    m_results = *answer->data;
    notifyListeners();
    co_return true;
}

} // namespace vg
