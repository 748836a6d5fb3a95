#pragma once

#include "games/common/info/info_view_models.h"
#include "games/triple_chance/model/triple_chance_history_model.h"
#include "games/triple_chance/repo/tc_unclaimed_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vg {

using UnclaimedTCBase = info::UnclaimedTicketsViewModel<triple_chance::TCUnclaimedModel>;

// The terminal's winning Triple Chance tickets not yet claimed. App-wide.
class UnclaimedTCViewModel : public UnclaimedTCBase {
    Q_OBJECT
public:
    using UnclaimedTCBase::UnclaimedTCBase;

    TcUnclaimedRepository repository;

    // The last answer, whatever its "success"; none while a request runs and after a failed one.
    const std::optional<triple_chance::TCUnclaimedModel>& unclaimed() const { return unclaimedModel(); }

    // One page (dates "yyyy-MM-dd"). Completes after the answer has been stored or the failure
    // handled (silently); never fails towards the caller.
    QCoro::Task<> unclaimedTCHistoryApi(int offset, QString fromDate, QString toDate) {
        return loadUnclaimed(
            [this](JsonMap body) { return repository.unclaimedTCHistoryApi(std::move(body)); }, offset,
            std::move(fromDate), std::move(toDate));
    }
};

} // namespace vg
