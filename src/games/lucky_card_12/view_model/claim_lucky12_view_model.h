#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_12/repo/claim_lucky12_repository.h"

#include <QCoro/QCoroTask>

namespace vg {

// Claims the terminal's winnings when a betting phase opens; the top bar listens to it.
class ClaimLucky12ViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    ClaimLucky12Repository repository;

    // Posts the claim and returns at once; a confirmed claim re-reads the balance.
    void claimLucky12Api(PageContext page);
    // The same, completing when the answer has been handled.
    QCoro::Task<> claimLucky12ApiTask(PageContext page);
};

} // namespace vg
