#pragma once

#include "framework/observable.h"
#include "games/spin_to_win/repo/spin_bet_repository.h"

namespace vg {

// Sends a round's bets. The controller sends through its own; the registry's never sends.
class SpinBetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    SpinBetRepository repository;
};

} // namespace vg
