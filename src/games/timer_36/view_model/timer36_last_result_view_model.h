#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/timer_36/model/timer_data.h"
#include "games/timer_36/repo/timer36_last_result_repo.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace vg {

// The results of the last successful last-result answer (the latest first), and the request.
class Timer36LastResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Timer36LastResultRepo repository;

    const QList<timer36::TimerData>& results() const { return m_results; }

    // Flag 0 (the page opens, or bets wait for their round number): the round number, the
    // result index and the list from the latest result. Flag 1 (the draw): the wheel and the
    // ball head for its index at once; 5 s later the round number, the result, the win marker,
    // the list, the win amount and the balance. A refusal shows its "message"; any other failure
    // (no answer, an unreadable one, no list, no "games_no", an "index" outside 0..36) changes
    // nothing. Wheels and banners are left alone once `page` is gone. Yields whether the answer
    // was used; completes once it has been handled (for flag 1, after the follow-up).
    QCoro::Task<bool> timer36LastResultApi(int flag, PageContext page);

private:
    QList<timer36::TimerData> m_results;
};

} // namespace vg
