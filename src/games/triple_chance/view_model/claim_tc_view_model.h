#pragma once

#include "games/common/round/winnings_claim_view_model.h"
#include "games/triple_chance/repo/claim_tc_repository.h"

namespace vg {

// Claims the previous round's winnings early in the betting phase; a confirmed claim re-reads
// the balance, anything else is silent.
class ClaimTCViewModel : public WinningsClaimViewModel {
    Q_OBJECT
public:
    using WinningsClaimViewModel::WinningsClaimViewModel;

    ClaimTCRepository repository;

    // Starts the claim through the page and returns at once.
    void claimTcApi(PageContext context) { claim(context); }

protected:
    QCoro::Task<QJsonValue> postClaim(JsonMap body) override {
        return repository.claimTcApi(std::move(body));
    }
};

} // namespace vg
