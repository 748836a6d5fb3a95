/*
 * Keeps the latest result list and win amount, and plays out a draw once its answer arrives. Mode
 * 1 stores the list at once; otherwise the wheel gets its stop index and timed follow-ups store
 * the list, reload the profile and publish the win. A list stored by a draw carries that draw's
 * epoch, which is how hubResult() tells this draw's result from an older one. The epoch is read
 * before the request and compared after it, so a late answer cannot act on a later draw.
 */
#include "games/spin_to_win/view_model/spin_result_view_model.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QPointer>

namespace vg {

using spin::SpinResultModel;

void SpinResultViewModel::setListData(QList<SpinResultModel::Data> list) {
    // A list read outside a draw keeps the draw's mark only while it starts with the same draw.
    const bool sameDraw = !m_results.isEmpty() && !list.isEmpty() && m_results.first().periodNo &&
                          m_results.first().periodNo == list.first().periodNo;
    // With a list starting at period 7 stored under epoch 3, a reread that starts at period 7
    // keeps 3, while one starting at period 8 gets -1 and stays off the hub. A missing periodNo
    // never counts as the same draw.
    storeList(std::move(list), sameDraw ? m_listDrawEpoch : -1);
}

void SpinResultViewModel::storeList(QList<SpinResultModel::Data> list, int drawEpoch) {
    m_results = std::move(list);
    m_listDrawEpoch = drawEpoch;
    notifyListeners();
}

void SpinResultViewModel::setWinAmount(int amount) {
    m_winAmount = amount;
    notifyListeners();
}

std::optional<SpinResultModel::Data> SpinResultViewModel::hubResult(const SpinController& controller) const {
    if (controller.timerStatus() != 2 || controller.timerBetTime() > 8 || m_results.isEmpty())
        return std::nullopt;
    // A list marked -1 belongs to no known draw and is not shown.
    if (m_listDrawEpoch < 1 || m_listDrawEpoch != controller.drawEpoch())
        return std::nullopt;
    return m_results.first();
}

std::optional<int> SpinResultViewModel::stopIndex(const QList<SpinResultModel::Data>& items) {
    if (items.isEmpty() || !items.first().winIndex || !SpinController::numberAtIndex(*items.first().winIndex))
        return std::nullopt;
    return items.first().winIndex;
}

QCoro::Task<> SpinResultViewModel::spinResultApi(PageContext page, int mode) {
    QPointer<SpinResultViewModel> self(this);
    QPointer<SpinController> controller;
    QPointer<ProfileViewModel> profile;
    notifyListeners();
    try {
        controller = &page.read<SpinController>();
        profile = &page.read<ProfileViewModel>();
    } catch (const LookupError&) {
        co_return;
    }
    const int epoch = controller->drawEpoch();

    std::optional<SpinResultModel> answer;
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self)
            co_return;
        answer = co_await repository.spinResultApi(token.value_or(QString()));
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!answer || answer->success != true || !answer->data) {
        notifyListeners();
        co_return;
    }
    const QList<SpinResultModel::Data> items = *answer->data;

    if (mode == 1) {
        setListData(items);
        notifyListeners();
        co_return;
    }

    // The draw: a first item the wheel can stop at, for the draw still running on a page that
    // still stands, once per draw.
    const std::optional<int> stop = stopIndex(items);
    // m_drawActedOn starts at 0, so an answer for epoch 0 moves no wheel either.
    const bool current = controller && page.alive() && controller->drawEpoch() == epoch &&
                         controller->timerStatus() == 2 && epoch != m_drawActedOn;
    if (!stop || !current) {
        notifyListeners();
        co_return;
    }
    // Marked before the hook runs, so a repeated answer for this epoch fails the test above.
    m_drawActedOn = epoch;
    if (const SpinController::StopHook& hook = controller->spinStopWheel())
        hook(*stop);

    const std::optional<int> won = answer->winAmount;
    Scheduler* s = env().scheduler;
    // The list is stored under the epoch of the request, not the one current 4 s later, so
    // hubResult() ignores it if another draw has begun.
    s->after(std::chrono::seconds(4), this, [this, controller, profile, page, items, won, epoch] {
        if (controller)
            controller->setBettingTime(true);
        storeList(items, epoch);
        if (profile && page.alive())
            detach(profile->profileApi(page));
        // Without a win amount the previous one stays; a 0 is stored but shows no toast.
        if (!won)
            return;
        setWinAmount(*won);
        if (*won != 0 && page.alive())
            SpinUtils::showSpiWinToast(QString::number(*won), page.page());
    });
    // Counted from the same moment as the timer above, so the betting time flag is on for about 4
    // s.
    s->after(std::chrono::seconds(8), this, [controller] {
        if (controller)
            controller->setBettingTime(false);
    });
    notifyListeners();
}

} // namespace vg
