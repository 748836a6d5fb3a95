#pragma once

#include "framework/observable.h"
#include "games/lucky_card_new/repo/claim_lucky12_new_repository.h"

namespace vg {

// Claims the terminal's winnings when a betting phase opens; the top bar listens to it.
class ClaimLucky12NewViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    ClaimLucky12NewRepository repository;
};

} // namespace vg
