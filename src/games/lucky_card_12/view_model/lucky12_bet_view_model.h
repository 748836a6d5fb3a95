#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/repo/lucky12_bet_repository.h"

#include <QString>

#include <optional>

namespace vg {

// Sends one controller's round of bets. Each Lucky12Controller owns one; none is app-wide.
class Lucky12BetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // A submission is being handled.
    bool loading() const { return m_loading; }
    // This terminal's device id, read at the start of each submission.
    const std::optional<QString>& deviceId() const { return m_deviceId; }

    Lucky12BetRepository repository;

private:
    bool m_loading = false;
    std::optional<QString> m_deviceId;
};

} // namespace vg
