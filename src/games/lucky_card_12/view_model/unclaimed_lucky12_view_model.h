#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"

#include <optional>

namespace vg {

// The terminal's tickets that still await a claim.
class UnclaimedLucky12ViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const std::optional<lucky12::UnclaimedLucky12Model>& unclaimedModel() const { return m_unclaimedModel; }
    bool loading() const { return m_loading; }

private:
    std::optional<lucky12::UnclaimedLucky12Model> m_unclaimedModel;
    bool m_loading = false;
};

} // namespace vg
