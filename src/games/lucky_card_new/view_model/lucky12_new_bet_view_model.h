#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_new/repo/lucky12_new_bet_repository.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vg {

// Sends one controller's round of bets. Each LuckyCardNewController sends through its own;
// the registry's instance never sends.
class Lucky12NewBetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Lucky12NewBetRepository repository;

    // A submission is being handled (the Enter key does not submit while it is set).
    bool loading() const { return m_loading; }
    // This terminal's device id, read at the start of each submission.
    const std::optional<QString>& deviceId() const { return m_deviceId; }

    // Sends `bets` (taken as they are now) with the next draw time, through `page`'s
    // controller. Returns at once.
    void lucky12BetApi(QList<JsonMap> bets, PageContext page);
    // The same, completing when the answer has been handled.
    QCoro::Task<> lucky12BetApiTask(QList<JsonMap> bets, PageContext page);

private:
    bool m_loading = false;
    std::optional<QString> m_deviceId;
};

} // namespace vg
