#include "games/common/round/bet_submitter.h"

#include "framework/async.h"
#include "helper/app_exception.h"
#include "shell/model/json_text.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoro/QCoroSignal>

#include <utility>

namespace vg {

// Opens once a submission's request has gone out, or once the submission has ended without one.
class BetSendGate : public QObject {
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    void open() {
        if (std::exchange(m_open, true))
            return;
        emit opened();
    }
signals:
    void opened();

private:
    bool m_open = false;
};

BetSubmitter::BetSubmitter(Rules rules, QObject* parent) : Observable(parent), m_rules(std::move(rules)) {}

QString BetSubmitter::answerLostNotice() {
    return QStringLiteral("No answer from the server: the bet may have been placed. Check GAME HISTORY "
                          "before sending it again.");
}

void BetSubmitter::setLoading(bool flag) {
    m_loading = flag;
    notifyListeners();
}

bool BetSubmitter::accepts(const QJsonObject& answer) const {
    if (m_rules.accepts)
        return m_rules.accepts(answer);
    return answer.value(QStringLiteral("success")) == QJsonValue(true);
}

QCoro::Task<> BetSubmitter::getDeviceId() {
    QPointer<BetSubmitter> self(this);
    const QString id = co_await UserViewModel::getDeviceId();
    if (!self)
        co_return;
    m_deviceId = id;
    notifyListeners();
}

void BetSubmitter::submit(QList<JsonMap> bets, PageContext page) {
    if (m_requestInFlight)
        return;
    detach(submitTask(std::move(bets), page));
}

QCoro::Task<> BetSubmitter::submitTask(QList<JsonMap> bets, PageContext page) {
    return run(std::move(bets), page, nullptr);
}

QCoro::Task<> BetSubmitter::submitUntilSent(QList<JsonMap> bets, PageContext page) {
    auto gate = std::make_shared<BetSendGate>();
    detach(run(std::move(bets), page, gate));
    if (!gate->isOpen())
        co_await qCoro(gate.get(), &BetSendGate::opened);
}

QCoro::Task<> BetSubmitter::run(QList<JsonMap> bets, PageContext page, std::shared_ptr<BetSendGate> sent) {
    struct OpenAtEnd {
        std::shared_ptr<BetSendGate> gate;
        ~OpenAtEnd() {
            if (gate)
                gate->open();
        }
    } openAtEnd{sent};
    // One request at a time: a second press while the first is out would sell the same bets
    // twice.
    if (m_requestInFlight)
        co_return;
    m_requestInFlight = true;
    QPointer<BetSubmitter> self(this);
    struct InFlight {
        QPointer<BetSubmitter> vm;
        ~InFlight() {
            if (vm)
                vm->m_requestInFlight = false;
        }
    } inFlight{self};

    co_await getDeviceId();
    if (!self)
        co_return;
    QPointer<ProfileViewModel> profile;
    Board board;
    try {
        profile = &page.read<ProfileViewModel>();
        setLoading(true);
        board = betBoardOf(page);
    } catch (const LookupError&) {
        if (m_loading)
            setLoading(false);
        co_return;
    }
    UserViewModel user;
    const std::optional<QString> token = co_await user.getUser();
    if (!self)
        co_return;
    if (!board.owner || !page.alive()) {
        setLoading(false);
        co_return;
    }
    JsonMap body;
    body.insert(QStringLiteral("user_id"), token ? QJsonValue(*token) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("bets"), bets);
    body.insert(m_rules.drawTimeKey, board.nextDrawTime());

    // A refusal is an answer; a request that got none may still have sold the ticket.
    std::optional<QJsonObject> answer;
    bool answerLost = false;
    try {
        QCoro::Task<QJsonValue> post = postBet(std::move(body));
        if (sent)
            sent->open();
        const QJsonValue value = co_await std::move(post);
        if (value.isObject())
            answer = value.toObject();
        else
            answerLost = true;
    } catch (const BadRequestException&) {
    } catch (const UnauthorisedException&) {
    } catch (const std::exception&) {
        answerLost = true;
    }
    if (!self)
        co_return;
    if (answerLost && m_rules.tellsAnswerLost) {
        co_await tellAnswerLost(page, profile);
        co_return;
    }
    if (!answer) {
        setLoading(false);
        co_return;
    }

    try {
        const QJsonObject& o = *answer;
        const QString message = jsonTextForm(o.value(QStringLiteral("message")));
        if (!accepts(o)) {
            setLoading(false);
            if (m_rules.toastOnRefusal)
                Utils::show(message, page.page());
            co_return;
        }
        if (m_rules.toastOnAcceptance)
            Utils::show(message, page.page());
        // A page taken down meanwhile has dropped the board with the visit, unless the board is
        // the application's.
        const bool boardStands = board.owner && (page.alive() || m_rules.boardOutlivesPage);
        const bool printed = boardStands && (m_rules.ticketForEveryAcceptance || board.holdsBets());
        const bool readsProfile = (printed || m_rules.profileReadAfterEveryAcceptance) && page.alive();
        std::optional<QCoro::Task<QString>> read;
        if (readsProfile && profile && m_rules.profileReadBeforeTicket)
            read.emplace(profile->profileApi(page));
        if (printed) {
            // The ticket prints the bets as they were sent, never what the board holds now.
            board.takeTicket(o, bets);
        }
        if (readsProfile) {
            if (!read) {
                if (!profile)
                    throw LookupError("the profile is gone");
                read.emplace(profile->profileApi(page));
            }
            const QString device = co_await std::move(*read);
            if (!self)
                co_return;
            if (device != m_deviceId.value_or(QString()))
                co_return; // the session dialog has been shown; loading stays set
        }
        setLoading(false);
    } catch (const std::exception&) {
        if (self)
            setLoading(false);
    }
}

QCoro::Task<> BetSubmitter::tellAnswerLost(PageContext page, QPointer<ProfileViewModel> profile) {
    QPointer<BetSubmitter> self(this);
    // Shown even when the page has gone: the operator must check before selling again. The
    // bets stay on the board for the operator to send or clear after checking.
    Utils::show(answerLostNotice(), page.page());
    if (profile && page.alive()) {
        try {
            // The server's balance shows whether the stake was taken.
            co_await profile->profileApi(page);
        } catch (const std::exception&) {
        }
    }
    if (self)
        setLoading(false);
}

} // namespace vg

#include "bet_submitter.moc"
