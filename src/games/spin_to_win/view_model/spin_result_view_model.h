#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/spin_to_win/model/spin_result_model.h"
#include "games/spin_to_win/repo/spin_result_repository.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace vg {

class SpinController;

// The latest draws and the player's win in the latest one.
class SpinResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    SpinResultRepository repository;

    const QList<spin::SpinResultModel::Data>& results() const { return m_results; }
    int winAmount() const { return m_winAmount; }

    // Mode 1 (page start): the result list only. Mode 0 (the draw): the wheel is given the first
    // item's "win_index" at once; 4 s later the bulbs come on, the list, the balance and the win
    // amount are renewed and a win other than 0 shows the win toast; 8 s later the bulbs go off.
    // A failed request, an unreadable answer, "success" not true, no list (or, in mode 0, no
    // first item with a "win_index" of the wheel's 0..9) changes nothing. An answer that comes
    // after its draw has ended, or after `page` has been taken down, moves no wheel and runs no
    // follow-up; nor does one for a draw whose answer has been acted on already (the result's
    // tick repeated), so a win is shown once. Completes once the answer has been handled
    // (before the follow-ups).
    QCoro::Task<> spinResultApi(PageContext page, int mode);

    void setListData(QList<spin::SpinResultModel::Data> list);
    void setWinAmount(int amount);

    // What the wheel's hub shows: the first result while the draw phase has 8 s or less left,
    // once this draw's result list has been stored (never the draw before's); none otherwise.
    std::optional<spin::SpinResultModel::Data> hubResult(const SpinController& controller) const;
    // The "win_index" a draw's result list stops the wheel at: its first item's, when the wheel
    // has a segment there; none otherwise.
    static std::optional<int> stopIndex(const QList<spin::SpinResultModel::Data>& items);
    // The draw (SpinController::drawEpoch) whose result list is stored; -1 for none known.
    int listDrawEpoch() const { return m_listDrawEpoch; }

private:
    void storeList(QList<spin::SpinResultModel::Data> list, int drawEpoch);

    QList<spin::SpinResultModel::Data> m_results;
    int m_winAmount = 0;
    int m_listDrawEpoch = -1;
    int m_drawActedOn = 0; // the draw (SpinController::drawEpoch) whose answer moved the wheel
};

} // namespace vg
