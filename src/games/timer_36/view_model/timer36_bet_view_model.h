#pragma once

#include "framework/observable.h"
#include "games/timer_36/repo/timer36_bet_repository.h"

namespace vg {

// Sends a round's bets. The controller sends through its own; the registry's never sends.
class Timer36BetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Timer36BetRepository repository;
};

} // namespace vg
