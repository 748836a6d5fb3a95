#pragma once

#include "framework/observable.h"
#include "games/triple_chance/repo/triple_chance_bet_repository.h"

namespace vg {

// Sends a round's bet book. Each TripleChanceController sends through its own; the
// registry's instance never sends.
class TripleChanceBetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    TripleChanceBetRepository repository;
};

} // namespace vg
