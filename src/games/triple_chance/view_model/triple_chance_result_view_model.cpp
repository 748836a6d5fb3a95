#include "games/triple_chance/view_model/triple_chance_result_view_model.h"

#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/tc_utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

namespace vg {

using namespace triple_chance;

namespace {

// An amount of the notice as a decimal text; an absent one reads "null".
QString amountText(const std::optional<int>& v) {
    return v ? QString::number(*v) : QStringLiteral("null");
}

} // namespace

QCoro::Task<std::optional<TripleChanceResultModel>> TripleChanceResultViewModel::fetch(QString date,
                                                                                       int offset) {
    QPointer<TripleChanceResultViewModel> self(this);
    try {
        UserViewModel user;
        const std::optional<QString> token = co_await user.getUser();
        if (!self || !token)
            co_return std::nullopt;
        TripleChanceResultModel answer = co_await repository.tripleChanceResultApi(*token, offset, date);
        co_return answer;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> TripleChanceResultViewModel::tripleChanceResultApi(PageContext context, QString date,
                                                                 int offset, bool shouldInitialLoading) {
    QPointer<TripleChanceResultViewModel> self(this);
    if (shouldInitialLoading)
        setLoading(true);
    QPointer<TripleChanceController> controller;
    QPointer<ProfileViewModel> profile;
    try {
        controller = &context.read<TripleChanceController>();
        profile = &context.read<ProfileViewModel>();
    } catch (const LookupError&) {
        co_return; // the page is gone: nothing to show the result on
    }
    notifyListeners();

    const std::optional<TripleChanceResultModel> answer = co_await fetch(date, offset);
    if (!self)
        co_return;
    // Whether the sequence may go on; a page taken down ends it without a word.
    const auto stands = [&] { return self && context.alive() && controller; };
    // Everything the steps need is checked first, so a bad answer (or none) changes nothing;
    // wheels the draw has set turning come back to rest where they were.
    const std::optional<RoundDraw> draw =
        answer && answer->success == true ? RoundDraw::of(*answer) : std::nullopt;
    if (!draw || !stands() || !controller->stopHooksSet()) {
        if (stands())
            controller->restWheels();
        notifyListeners();
        co_return;
    }

    controller->firstStop(draw->wheel1Index);
    controller->secondStop(draw->wheel2Index);
    controller->thirdStop(draw->wheel3Index);
    controller->setResultShowTime(true);
    setLoading(false);
    controller->setWin1stNumber(draw->wheel1win);
    controller->setWin2ndNumber(draw->wheel2win);
    controller->setWin3rdNumber(draw->wheel3win);

    co_await env().scheduler->sleep(std::chrono::seconds(4));
    if (!stands())
        co_return;
    controller->setSliderTime(false);
    controller->setBettingTime(false);

    // A failed read leaves the balance as it was; the draws and the win still follow.
    if (profile) {
        try {
            co_await profile->profileApi(context);
        } catch (const std::exception&) {
        }
    }
    if (!stands())
        co_return;

    m_results = answer->resultTripleChance.value_or(QList<ResultTripleChance>());
    notifyListeners();
    setWinAmount(answer->winAmount.value_or(0));
    if (answer->winAmount && *answer->winAmount != 0 && !winNoticeShown()) {
        setWinNoticeShown(true);
        Utils::showTrChWinToast(amountText(answer->winAmount), amountText(answer->firstWheelAmount),
                                amountText(answer->secondWheelAmount), amountText(answer->thirdWheelAmount),
                                context);
    }
}

QCoro::Task<> TripleChanceResultViewModel::infoResultApi(PageContext context, QString date, int offset) {
    QPointer<TripleChanceResultViewModel> self(this);
    Q_UNUSED(context); // the dialog's list is app-wide: nothing is looked up through the dialog
    const std::optional<TripleChanceResultModel> answer = co_await fetch(date, offset);
    if (!self)
        co_return;
    if (answer && answer->success == true)
        m_infoResults = answer->resultTripleChance.value_or(QList<ResultTripleChance>());
    notifyListeners();
}

void TripleChanceResultViewModel::forgetInfoResults() {
    m_infoResults.reset();
    notifyListeners();
}

} // namespace vg
