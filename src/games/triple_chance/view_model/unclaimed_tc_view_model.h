#pragma once

#include "framework/observable.h"
#include "games/triple_chance/model/triple_chance_history_model.h"

#include <optional>

namespace vg {

// The terminal's winning Triple Chance tickets not yet claimed.
class UnclaimedTCViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<triple_chance::TCUnclaimedModel>& unclaimed() const { return m_unclaimed; }
    bool loading() const { return m_loading; }

private:
    std::optional<triple_chance::TCUnclaimedModel> m_unclaimed;
    bool m_loading = false;
};

} // namespace vg
