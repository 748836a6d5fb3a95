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

#include <functional>
#include <memory>
#include <optional>

namespace vg {

class ProfileViewModel;
class BetSendGate;

// Sends one game board's round of bets with the next draw time, one request at a time, hands
// an accepted ticket to the game's printing and re-reads the profile. Each game brings its
// endpoint, its board, the test that tells acceptance and how it answers a refusal.
class BetSubmitter : public Observable {
    Q_OBJECT
public:
    // A submission is being handled. It stays set when the profile read after an accepted bet
    // no longer answers this terminal.
    bool loading() const { return m_loading; }
    // A bet request has been sent and its handling has not ended; no other is sent meanwhile.
    bool requestInFlight() const { return m_requestInFlight; }
    // This terminal's device id, read at the start of each submission.
    const std::optional<QString>& deviceId() const { return m_deviceId; }

    QCoro::Task<> getDeviceId();

    static QString answerLostNotice();

protected:
    struct Rules {
        // A refused bet shows the server's "message" as a toast.
        bool toastOnRefusal = true;
        // An accepted bet re-reads the profile even when the board was emptied meanwhile.
        bool profileReadAfterEveryAcceptance = false;
        // An accepted bet is printed (the bets as sent) even when the board was emptied
        // meanwhile: the server has sold the ticket whatever the board holds now.
        bool ticketForEveryAcceptance = false;
        // A request that got no readable answer may have sold the ticket all the same: the
        // operator is told so and the balance re-read. Without it nothing is shown.
        bool tellsAnswerLost = true;
        // Whether an answer accepts the bets; unset: "success" is true.
        std::function<bool(const QJsonObject& answer)> accepts = nullptr;
        // The body's key of the draw time.
        QString drawTimeKey = QStringLiteral("drawtime");
        // An accepted bet shows the server's "message" as a toast.
        bool toastOnAcceptance = true;
        // The profile read of an accepted bet starts before its ticket is handed over (the
        // ticket never waits for it, so a read that fails cannot cost the ticket).
        bool profileReadBeforeTicket = false;
        // The board belongs to the application, not to the page: an answer that comes after the
        // page was taken down still hands its ticket over, or the sold bets would stay on the
        // board to be sold again.
        bool boardOutlivesPage = false;
    };

    // The board a submission works on, as the page sees it.
    struct Board {
        QPointer<QObject> owner; // once gone, the answer touches nothing of the board
        std::function<QString()> nextDrawTime;
        std::function<bool()> holdsBets;
        // Hands the accepted ticket (with the bets as sent) to the game's printing and empties
        // the board without a refund.
        std::function<void(const QJsonObject& answer, const QList<JsonMap>& sent)> takeTicket;
    };

    BetSubmitter(Rules rules, QObject* parent);

    // Posts the body to the game's bet endpoint; yields the decoded answer.
    virtual QCoro::Task<QJsonValue> postBet(JsonMap body) = 0;
    // The game's board as `page` sees it; throws LookupError when there is none.
    virtual Board betBoardOf(const PageContext& page) = 0;

    // Sends `bets` (taken as they are now) through `page`'s board. Returns at once; does
    // nothing while an earlier request is in flight.
    void submit(QList<JsonMap> bets, PageContext page);
    // The same, completing when the answer has been handled.
    QCoro::Task<> submitTask(QList<JsonMap> bets, PageContext page);
    // The same, completing once the request has gone out (or the submission ended without
    // one); the answer is handled later.
    QCoro::Task<> submitUntilSent(QList<JsonMap> bets, PageContext page);

private:
    QCoro::Task<> run(QList<JsonMap> bets, PageContext page, std::shared_ptr<BetSendGate> sent);
    void setLoading(bool flag);
    bool accepts(const QJsonObject& answer) const;
    QCoro::Task<> tellAnswerLost(PageContext page, QPointer<ProfileViewModel> profile);

    Rules m_rules;
    bool m_loading = false;
    bool m_requestInFlight = false;
    std::optional<QString> m_deviceId;
};

} // namespace vg
