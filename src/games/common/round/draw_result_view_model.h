#pragma once

#include "framework/observable.h"
#include "games/common/round/result_loader.h"

#include <QCoro/QCoroTask>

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

} // namespace vg
