#include "games/common/round/card_bet_view_model.h"

#include "framework/async.h"
#include "games/common/card_board/card_board_controller.h"
#include "helper/app_exception.h"
#include "shell/model/profile_model.h"
#include "shell/model/json_text.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QPointer>

namespace vg {

CardBetViewModel::CardBetViewModel(Rules rules, QObject* parent) : Observable(parent), m_rules(rules) {}

QString CardBetViewModel::answerLostNotice() {
    return QStringLiteral(
        "No answer from the server: the bet may have been placed. Check GAME HISTORY before sending it again.");
}

void CardBetViewModel::setLoading(bool flag) {
    m_loading = flag;
    notifyListeners();
}

QCoro::Task<> CardBetViewModel::getDeviceId() {
    QPointer<CardBetViewModel> self(this);
    const QString id = co_await UserViewModel::getDeviceId();
    if (!self)
        co_return;
    m_deviceId = id;
    notifyListeners();
}

void CardBetViewModel::lucky12BetApi(QList<JsonMap> bets, PageContext page) {
    if (m_requestInFlight)
        return;
    detach(lucky12BetApiTask(std::move(bets), page));
}

QCoro::Task<> CardBetViewModel::lucky12BetApiTask(QList<JsonMap> bets, PageContext page) {
    // One request at a time: a second press (Bet or Enter) while the first is out would sell
    // the same bets twice.
    if (m_requestInFlight)
        co_return;
    m_requestInFlight = true;
    QPointer<CardBetViewModel> self(this);
    struct InFlight {
        QPointer<CardBetViewModel> vm;
        ~InFlight() {
            if (vm)
                vm->m_requestInFlight = false;
        }
    } inFlight{self};

    co_await getDeviceId();
    if (!self)
        co_return;
    QPointer<ProfileViewModel> profile;
    QPointer<CardBoardController> controller;
    try {
        profile = &page.read<ProfileViewModel>();
        setLoading(true);
        controller = &boardOf(page);
    } catch (const LookupError&) {
        if (m_loading)
            setLoading(false);
        co_return;
    }
    UserViewModel user;
    const std::optional<QString> token = co_await user.getUser();
    if (!self)
        co_return;
    if (!controller || !page.alive()) {
        setLoading(false);
        co_return;
    }
    JsonMap body;
    body.insert(QStringLiteral("user_id"), token ? QJsonValue(*token) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("bets"), bets);
    body.insert(QStringLiteral("drawtime"), controller->nextDrawTimeFormatted());

    // A refusal is an answer; a request that got none may still have sold the ticket.
    std::optional<QJsonObject> answer;
    bool answerLost = false;
    try {
        const QJsonValue value = co_await postBet(std::move(body));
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
    if (answerLost) {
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
        if (o.value(QStringLiteral("success")) != QJsonValue(true)) {
            setLoading(false);
            if (m_rules.toastOnRefusal)
                Utils::show(message, page.page());
            co_return;
        }
        Utils::show(message, page.page());
        // A page taken down meanwhile has dropped the board with the visit.
        const bool printed = controller && page.alive() && !controller->cardBets().isEmpty();
        if (printed) {
            controller->clearBetL12Printing();
            // The ticket prints the bets as they were sent, never what the board holds now.
            handOverToPrinting(o, bets, page);
            controller->clearBetAfterPrint();
        }
        if ((printed || m_rules.profileReadAfterEveryAcceptance) && page.alive()) {
            if (!profile)
                throw LookupError("the profile is gone");
            const QString device = co_await profile->profileApi(page);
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

QCoro::Task<> CardBetViewModel::tellAnswerLost(PageContext page, QPointer<ProfileViewModel> profile) {
    QPointer<CardBetViewModel> self(this);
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
