/*
 * Holds the flags of a card game's result load and plugs them into the shared loader. Each setter
 * notifies listeners even when the value is unchanged.
 */
#include "games/common/round/draw_result_view_model.h"

namespace vg {

void DrawResultViewModel::setCanShowDialogue(bool flag) {
    m_canShowDialogue = flag;
    notifyListeners();
}

void DrawResultViewModel::setWinAmount(int amount) {
    m_winAmount = amount;
    notifyListeners();
}

void DrawResultViewModel::setLoading(bool flag) {
    m_loading = flag;
    notifyListeners();
}

QCoro::Task<> DrawResultViewModel::runLoad(ResultLoad load) {
    QPointer<DrawResultViewModel> self(this);
    // The loader calls these back after waits of several seconds, so each captures a QPointer and
    // does nothing once the view model is destroyed.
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
    co_await runResultLoad(QPointer<QObject>(this), std::move(load));
}

} // namespace vg
