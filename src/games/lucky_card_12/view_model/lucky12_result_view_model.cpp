#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"

#include "games/common/round/result_loader.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "shell/view_model/user_view_model.h"

namespace vg {

namespace {

QCoro::Task<DrawResultAnswer> fetchPage(QPointer<Lucky12ResultViewModel> self, QString date, int offset) {
    UserViewModel user;
    const std::optional<QString> token = co_await user.getUser();
    if (!token)
        throw NoSessionError();
    if (!self)
        throw LookupError("the result view model is gone");
    const lucky12::Lucky12ResultModel model =
        co_await self->repository.lucky12ResultApi(*token, offset, date);
    co_return drawResultAnswer<QList<lucky12::Result16>>(
        model.success, model.message,
        model.winAmount ? QJsonValue(qint64(*model.winAmount)) : QJsonValue(QJsonValue::Undefined),
        model.result16, [self](QList<lucky12::Result16> rows) {
            if (self)
                self->setListData(std::move(rows));
        });
}

} // namespace

void Lucky12ResultViewModel::setListData(QList<lucky12::Result16> rows) {
    m_results = std::move(rows);
    notifyListeners();
}

QCoro::Task<> Lucky12ResultViewModel::lucky12ResultApi(PageContext place, QString date, int offset,
                                                       bool shouldInitialLoading) {
    QPointer<Lucky12ResultViewModel> self(this);
    ResultLoad load;
    load.place = place;
    load.shouldInitialLoading = shouldInitialLoading;
    load.refusalShowsMessage = true;
    load.controllerOf = [](const PageContext& p) -> CardBoardController* {
        return &p.read<Lucky12Controller>();
    };
    load.fetch = [self, date, offset] { return fetchPage(self, date, offset); };
    load.showWinPopUp = [](PageContext p, qint64 amount) {
        return showWinPopUp(p, amount, QStringLiteral("assets/buttons/won_pop_up.png"));
    };
    co_await runLoad(std::move(load));
}

} // namespace vg
