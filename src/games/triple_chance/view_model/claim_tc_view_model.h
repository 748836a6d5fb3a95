#pragma once

#include "framework/observable.h"
#include "games/triple_chance/repo/claim_tc_repository.h"

namespace vg {

// Claims the previous round's winnings early in the betting phase.
class ClaimTCViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    ClaimTCRepository repository;
};

} // namespace vg
