#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_16/model/result16.h"
#include "games/lucky_card_16/repo/lucky16_result_repository.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

namespace vg {

// The latest Lucky 16 draws (the first is the latest) and the round's result request. It keeps
// no loading flag: a request that starts or fails only notifies.
class Lucky16ResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Lucky16ResultRepository repository;

    const QList<lucky16::Result16>& results() const { return m_results; }

    // Mode 1 (the page's start) fills the list. Mode 0 (the draw) stops the wheels at the
    // latest draw; 4 s later the list is replaced, the centre shows the result again, the
    // balance is re-read and a multiplier with a badge opens the joker dialog, each step that
    // needs `page` skipped once it is gone. A refused answer shows its "message"; a failed
    // request or an unreadable answer only notifies. Completes once the answer has been
    // handled (in mode 0, after the follow-up); never throws.
    QCoro::Task<> lucky16ResultApi(PageContext page, int mode);

private:
    // The answer; none when the request or its reading failed.
    QCoro::Task<std::optional<lucky16::Lucky16ResultModel>> fetch();

    QList<lucky16::Result16> m_results;
};

} // namespace vg
