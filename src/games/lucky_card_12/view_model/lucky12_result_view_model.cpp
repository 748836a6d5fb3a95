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
    DrawResultAnswer answer;
    answer.success = model.success;
    answer.message = model.message;
    answer.winAmount =
        model.winAmount ? QJsonValue(qint64(*model.winAmount)) : QJsonValue(QJsonValue::Undefined);
    if (model.result16) {
        answer.rowCount = int(model.result16->size());
        if (!model.result16->isEmpty()) {
            answer.firstCardIndex = model.result16->first().cardIndex;
            answer.firstColorIndex = model.result16->first().colorIndex;
        }
        const QList<lucky12::Result16> rows = *model.result16;
        answer.storeRows = [self, rows] {
            if (self)
                self->setListData(rows);
        };
    }
    co_return answer;
}

} // namespace

void Lucky12ResultViewModel::setCanShowDialogue(bool flag) {
    m_canShowDialogue = flag;
    notifyListeners();
}

void Lucky12ResultViewModel::setWinAmount(int amount) {
    m_winAmount = amount;
    notifyListeners();
}

void Lucky12ResultViewModel::setListData(QList<lucky12::Result16> rows) {
    m_results = std::move(rows);
    notifyListeners();
}

void Lucky12ResultViewModel::setLoading(bool flag) {
    m_loading = flag;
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
    load.setLoading = [self](bool flag) {
        if (self)
            self->setLoading(flag);
    };
    load.notify = [self] {
        if (self)
            self->notifyListeners();
    };
    load.canShowDialogue = [self] { return self && self->m_canShowDialogue; };
    load.setCanShowDialogue = [self](bool flag) {
        if (self)
            self->setCanShowDialogue(flag);
    };
    load.setWinAmount = [self](int amount) {
        if (self)
            self->setWinAmount(amount);
    };
    load.showWinPopUp = [](PageContext p, qint64 amount) {
        return showWinPopUp(p, amount, QStringLiteral("assets/buttons/won_pop_up.png"));
    };
    co_await runResultLoad(QPointer<QObject>(this), std::move(load));
}

} // namespace vg
