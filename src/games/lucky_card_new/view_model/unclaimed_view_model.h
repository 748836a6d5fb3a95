#pragma once

#include "framework/observable.h"
#include "games/lucky_card_new/model/lucky_new_models.h"

#include <optional>

namespace vg {

// The terminal's Lucky Card New tickets that still await a claim.
class UnclaimedViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<lucky_new::UnclaimedModel>& unclaimedModel() const { return m_unclaimedModel; }
    bool loading() const { return m_loading; }

private:
    std::optional<lucky_new::UnclaimedModel> m_unclaimedModel;
    bool m_loading = false;
};

} // namespace vg
