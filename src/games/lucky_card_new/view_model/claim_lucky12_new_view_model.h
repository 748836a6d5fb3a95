#pragma once

#include "games/common/round/winnings_claim_view_model.h"
#include "games/lucky_card_new/repo/claim_lucky12_new_repository.h"

namespace vg {

// Claims Lucky Card New winnings when a betting phase opens; the top bar listens to it.
class ClaimLucky12NewViewModel : public WinningsClaimViewModel {
    Q_OBJECT
public:
    using WinningsClaimViewModel::WinningsClaimViewModel;

    ClaimLucky12NewRepository repository;

    // Posts the claim and returns at once; a confirmed claim re-reads the balance.
    void claimLucky12Api(PageContext page) { claim(page); }
    // The same, completing when the answer has been handled.
    QCoro::Task<> claimLucky12ApiTask(PageContext page) { return claimTask(page); }

protected:
    QCoro::Task<QJsonValue> postClaim(JsonMap body) override {
        return repository.claimLucky12Api(std::move(body));
    }
};

} // namespace vg
