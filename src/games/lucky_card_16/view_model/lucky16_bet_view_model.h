#pragma once

#include "framework/observable.h"
#include "games/lucky_card_16/repo/lucky16_bet_repository.h"

namespace vg {

// Sells a round's bets. The controller sends through its own; the registry's never sends.
class Lucky16BetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Set when a send starts, cleared when it fails.
    bool loading() const { return m_loading; }

    Lucky16BetRepository repository;

private:
    bool m_loading = false;
};

} // namespace vg
