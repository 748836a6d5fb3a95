#pragma once

#include "games/common/info/info_view_models.h"
#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"
#include "games/lucky_card_12/repo/unclaimed_lucky12_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

using UnclaimedLucky12Base = info::UnclaimedTicketsViewModel<lucky12::UnclaimedLucky12Model>;

// The terminal's tickets that still await a claim. App-wide.
class UnclaimedLucky12ViewModel : public UnclaimedLucky12Base {
    Q_OBJECT
public:
    using UnclaimedLucky12Base::UnclaimedLucky12Base;

    UnclaimedLucky12Repository repository;

    // One page (dates "yyyy-MM-dd"). Completes after the answer has been stored or the failure
    // handled (silently); never fails towards the caller.
    QCoro::Task<> unclaimedLuckyHistoryApi(int offset, QString fromDate, QString toDate);
};

} // namespace vg
