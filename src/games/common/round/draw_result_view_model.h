#pragma once

#include "framework/observable.h"
#include "games/common/round/result_loader.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace vg {

// What a card game's app-wide result view model holds besides its rows: the loading flag of the
// first load, the one-pop-up-per-round flag and the last win amount; and the shared load.
class DrawResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // The page shows its loading screen while this is set.
    bool loading() const { return m_loading; }
    // The win pop-up has been shown for this round.
    bool canShowDialogue() const { return m_canShowDialogue; }
    int winAmount() const { return m_winAmount; }

    void setCanShowDialogue(bool flag);
    void setWinAmount(int amount);

protected:
    void setLoading(bool flag);
    // Completes `load` with this view model's flags and runs it; never fails.
    QCoro::Task<> runLoad(ResultLoad load);

private:
    bool m_loading = false;
    bool m_canShowDialogue = false;
    int m_winAmount = 0;
};

// A game's "win_amount" as the loader tests it: kept as received, or already read as an integer.
inline QJsonValue winAmountValue(const QJsonValue& v) {
    return v;
}
inline QJsonValue winAmountValue(const std::optional<int>& v) {
    return v ? QJsonValue(qint64(*v)) : QJsonValue(QJsonValue::Undefined);
}

// One page of a game's results for the loader: the session's user id, the game's repository
// (`repository.lucky12ResultApi(userId, offset, date)`) and its rows (`setListData`).
template <class ResultViewModel>
QCoro::Task<DrawResultAnswer> fetchDrawResults(QPointer<ResultViewModel> self, QString date, int offset) {
    UserViewModel user;
    const std::optional<QString> token = co_await user.getUser();
    if (!token)
        throw NoSessionError();
    if (!self)
        throw LookupError("the result view model is gone");
    const auto model = co_await self->repository.lucky12ResultApi(*token, offset, date);
    using Rows = typename std::remove_cvref_t<decltype(*model.result16)>;
    co_return drawResultAnswer<Rows>(model.success, model.message, winAmountValue(model.winAmount),
                                     model.result16, [self](Rows rows) {
                                         if (self)
                                             self->setListData(std::move(rows));
                                     });
}

} // namespace vg
