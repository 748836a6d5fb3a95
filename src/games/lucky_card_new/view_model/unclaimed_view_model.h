#pragma once

#include "games/common/info/info_view_models.h"
#include "games/lucky_card_new/model/lucky_new_models.h"
#include "games/lucky_card_new/repo/unclaimed_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

using UnclaimedBase = info::UnclaimedTicketsViewModel<lucky_new::UnclaimedModel>;

// The terminal's Lucky Card New tickets that still await a claim. App-wide.
class UnclaimedViewModel : public UnclaimedBase {
    Q_OBJECT
public:
    using UnclaimedBase::UnclaimedBase;

    UnclaimedRepository repository;

    // One page (dates "yyyy-MM-dd"). Completes after the answer has been stored or the failure
    // handled (silently); never fails towards the caller.
    QCoro::Task<> unclaimedHistoryApi(int offset, QString fromDate, QString toDate);
};

} // namespace vg
