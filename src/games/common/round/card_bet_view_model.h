#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace vg {

class CardBoardController;
class ProfileViewModel;

// Sends one card-game controller's round of bets with the next draw time, hands an accepted
// ticket to the game's printing and re-reads the profile. Each game says how it answers a
// refusal and when it re-reads the profile, and brings its own endpoint, controller and printing.
class CardBetViewModel : public Observable {
    Q_OBJECT
public:
    // A submission is being handled (the Enter key does not submit while it is set). It stays
    // set when the profile read after an accepted bet no longer answers this terminal.
    bool loading() const { return m_loading; }
    // A bet request has been sent and its handling has not ended; no other is sent meanwhile.
    bool requestInFlight() const { return m_requestInFlight; }
    // This terminal's device id, read at the start of each submission.
    const std::optional<QString>& deviceId() const { return m_deviceId; }

    // Sends `bets` (taken as they are now) with the next draw time, through `page`'s
    // controller. Returns at once; does nothing while an earlier request is in flight.
    // A request that got no readable answer (no connection, a status other than 200, 400 and
    // 404, the time limit, a body that is not a JSON object) may have sold the ticket all the
    // same: the operator is told so (answerLostNotice), the balance is re-read and the bets
    // stay on the board. A 400 or 404 is a refusal, handled as the server's word.
    void lucky12BetApi(QList<JsonMap> bets, PageContext page);
    // The same, completing when the answer has been handled.
    QCoro::Task<> lucky12BetApiTask(QList<JsonMap> bets, PageContext page);

    QCoro::Task<> getDeviceId();

    static QString answerLostNotice();

protected:
    struct Rules {
        // A refused bet shows the server's "message" as a toast.
        bool toastOnRefusal = true;
        // An accepted bet re-reads the profile even when the board was emptied meanwhile.
        bool profileReadAfterEveryAcceptance = false;
    };

    CardBetViewModel(Rules rules, QObject* parent);

    // Posts the body to the game's bet endpoint; yields the decoded answer.
    virtual QCoro::Task<QJsonValue> postBet(JsonMap body) = 0;
    // The game's controller as `page` sees it; throws LookupError when there is none.
    virtual CardBoardController& boardOf(const PageContext& page) = 0;
    // Starts the ticket of an accepted bet (not waited for); `bets` are the ones that were sent.
    virtual void handOverToPrinting(const QJsonObject& answer, const QList<JsonMap>& bets,
                                    const PageContext& page) = 0;

private:
    void setLoading(bool flag);
    QCoro::Task<> tellAnswerLost(PageContext page, QPointer<ProfileViewModel> profile);

    Rules m_rules;
    bool m_loading = false;
    bool m_requestInFlight = false;
    std::optional<QString> m_deviceId;
};

} // namespace vg
