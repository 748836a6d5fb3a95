#pragma once

#include "framework/observable.h"
#include "games/lucky_card_16/repo/lucky16_check_repository.h"

namespace vg {

// Checks whether a ticket won.
class Lucky16CheckViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Lucky16CheckRepository repository;
};

} // namespace vg
