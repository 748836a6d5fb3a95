#pragma once

#include "framework/observable.h"
#include "games/lucky_card_new/repo/lucky12_new_bet_repository.h"

#include <QString>

#include <optional>

namespace vg {

// Sends one controller's round of bets. Each LuckyCardNewController sends through its own;
// the registry's instance never sends.
class Lucky12NewBetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // A submission is being handled.
    bool loading() const { return m_loading; }
    // This terminal's device id, read at the start of each submission.
    const std::optional<QString>& deviceId() const { return m_deviceId; }

    Lucky12NewBetRepository repository;

private:
    bool m_loading = false;
    std::optional<QString> m_deviceId;
};

} // namespace vg
