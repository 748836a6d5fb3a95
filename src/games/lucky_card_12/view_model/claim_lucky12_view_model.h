#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/repo/claim_lucky12_repository.h"

namespace vg {

// Claims the terminal's winnings when a betting phase opens; the top bar listens to it.
class ClaimLucky12ViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    ClaimLucky12Repository repository;
};

} // namespace vg
