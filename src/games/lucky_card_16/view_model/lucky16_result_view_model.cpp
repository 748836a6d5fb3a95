#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QPointer>

namespace vg {

using namespace lucky16;

namespace {

// The multiplier as the joker dialog takes it: one without a badge (0, 1, past 10) reads 0.
int jokerMultiplier(const Result16& draw) {
    const qint64 m = draw.multiplier();
    return m >= 2 && m <= 10 ? int(m) : 0;
}

} // namespace

QCoro::Task<std::optional<Lucky16ResultModel>> Lucky16ResultViewModel::fetch() {
    QPointer<Lucky16ResultViewModel> self(this);
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self || !token)
            co_return std::nullopt;
        Lucky16ResultModel answer = co_await repository.lucky16ResultApi(*token);
        co_return answer;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> Lucky16ResultViewModel::lucky16ResultApi(PageContext page, int mode) {
    QPointer<Lucky16ResultViewModel> self(this);
    notifyListeners();
    QPointer<Lucky16Controller> controller;
    try {
        controller = &page.read<Lucky16Controller>();
    } catch (const LookupError&) {
        co_return; // the page is gone: nothing to show the draws on
    }

    const std::optional<Lucky16ResultModel> answer = co_await fetch();
    if (!self)
        co_return;
    if (!answer) {
        notifyListeners();
        co_return;
    }
    if (answer->success != true) {
        notifyListeners();
        if (page.alive())
            Utils::show(answer->message.value_or(QStringLiteral("null")), page.page());
        co_return;
    }
    // The rows are read in both modes; an answer without them is a failed read.
    if (!answer->result16 || (mode == 0 && answer->result16->isEmpty())) {
        notifyListeners();
        co_return;
    }
    if (mode != 0) {
        m_results = *answer->result16;
        notifyListeners();
        co_return;
    }

    const Result16 latest = answer->result16->first();
    // The wheels belong to the page: gone with it, they are not asked to stop.
    if (controller && page.alive()) {
        controller->firstStop(latest.rankIndex());
        controller->secondStop(latest.suitIndex());
    }
    notifyListeners();

    co_await env().scheduler->sleep(std::chrono::seconds(4));
    if (!self)
        co_return;
    // The list and the centre's flag are the game's, whether or not its page still stands.
    m_results = *answer->result16;
    notifyListeners();
    if (controller)
        controller->setResultShowTime(false);
    if (!page.alive())
        co_return;
    try {
        detach(page.read<ProfileViewModel>().profileApi(page));
    } catch (const LookupError&) {
    }
    notifyListeners();
    if (controller)
        controller->getJokerJackPot(jokerMultiplier(latest), page);
}

} // namespace vg
