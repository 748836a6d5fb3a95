#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_12/repo/lucky12_bet_repository.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vg {

// Sends one controller's round of bets. Each Lucky12Controller owns one; none is app-wide.
class Lucky12BetViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Lucky12BetRepository repository;

    // A submission is being handled (the Enter key does not submit while it is set). It stays
    // set when the profile read after a sent ticket no longer answers this terminal.
    bool loading() const { return m_loading; }
    // A bet request has been sent and its handling has not ended; no other is sent meanwhile.
    bool requestInFlight() const { return m_requestInFlight; }
    // This terminal's device id, read at the start of each submission.
    const std::optional<QString>& deviceId() const { return m_deviceId; }

    // Sends `bets` (taken as they are now) with the next draw time, through `page`'s
    // controller. Returns at once; does nothing while an earlier request is in flight.
    void lucky12BetApi(QList<JsonMap> bets, PageContext page);
    // The same, completing when the answer has been handled.
    QCoro::Task<> lucky12BetApiTask(QList<JsonMap> bets, PageContext page);

    QCoro::Task<> getDeviceId();

private:
    void setLoading(bool flag);

    bool m_loading = false;
    bool m_requestInFlight = false;
    std::optional<QString> m_deviceId;
};

} // namespace vg
