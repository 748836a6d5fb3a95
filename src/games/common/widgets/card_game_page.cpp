#include "games/common/widgets/card_game_page.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "games/common/card_board/card_board_controller.h"
#include "games/common/round/card_bet_view_model.h"
#include "games/common/widgets/lobby_game_exit.h"

#include <QKeyEvent>
#include <QPointer>

namespace vg {

void CardBetSubmitGuard::submitFromButton(QWidget* page, CardBoardController* board, CardBetViewModel* bets) {
    if (!board || !bets || board->cardBets().isEmpty() || m_submitting)
        return;
    m_submitting = true;
    bets->lucky12BetApi(board->cardBets(), PageContext(page));
    QPointer<QWidget> self(page);
    env().scheduler->after(holdTime, page, [self, this] {
        if (self)
            m_submitting = false;
    });
}

QCoro::Task<> CardBetSubmitGuard::submitFromKey(QWidget* page, CardBoardController* board,
                                                CardBetViewModel* bets, KeySends how) {
    QPointer<QWidget> self(page);
    m_submitting = true;
    if (board && bets && !board->cardBets().isEmpty() && !bets->loading()) {
        if (how == KeySends::AndWaitsForAnswer)
            co_await bets->lucky12BetApiTask(board->cardBets(), PageContext(page));
        else
            bets->lucky12BetApi(board->cardBets(), PageContext(page));
    }
    co_await env().scheduler->sleep(holdTime);
    // The guard is the page's member: it is gone with the page.
    if (self)
        m_submitting = false;
}

bool handleCardGameKey(QWidget* page, QKeyEvent* event, bool submitting, const std::function<void()>& submit,
                       EnterReleases enterReleases) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return event->key() == Qt::Key_Backspace || (enterReleases == EnterReleases::Taken && enter);
    if (enter) {
        if (!submitting)
            submit();
        return true;
    }
    if (event->key() == Qt::Key_Backspace)
        return closePageOnBackspace(page, event);
    return false;
}

} // namespace vg
