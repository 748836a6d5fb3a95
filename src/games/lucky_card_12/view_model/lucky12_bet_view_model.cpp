#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"

#include "framework/async.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/controller/printing_l12_controller.h"
#include "shell/model/json_text.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QJsonObject>

#include <type_traits>

namespace vg {

namespace {

// Hands an accepted ticket to the printing; it is started and not waited for.
template <class Printing>
void handOverToPrinting(Printing& printing, Lucky12Controller& controller, const QJsonObject& answer,
                        const QList<JsonMap>& bets, const PageContext& page) {
    if constexpr (requires { printing.handleReceiptPrinting(answer, bets, page); }) {
        using Result = decltype(printing.handleReceiptPrinting(answer, bets, page));
        if constexpr (std::is_void_v<Result>)
            printing.handleReceiptPrinting(answer, bets, page);
        else
            detach(printing.handleReceiptPrinting(answer, bets, page));
    } else {
        // Until the ticket printing takes bets, the ticket's bets are kept for it.
        controller.setBetL12Printing(bets);
    }
}

} // namespace

void Lucky12BetViewModel::setLoading(bool flag) {
    m_loading = flag;
    notifyListeners();
}

QCoro::Task<> Lucky12BetViewModel::getDeviceId() {
    QPointer<Lucky12BetViewModel> self(this);
    const QString id = co_await UserViewModel::getDeviceId();
    if (!self)
        co_return;
    m_deviceId = id;
    notifyListeners();
}

void Lucky12BetViewModel::lucky12BetApi(QList<JsonMap> bets, PageContext page) {
    if (m_requestInFlight)
        return;
    detach(lucky12BetApiTask(std::move(bets), page));
}

QCoro::Task<> Lucky12BetViewModel::lucky12BetApiTask(QList<JsonMap> bets, PageContext page) {
    // One request at a time: a second press (Bet or Enter) while the first is out would sell
    // the same bets twice.
    if (m_requestInFlight)
        co_return;
    m_requestInFlight = true;
    QPointer<Lucky12BetViewModel> self(this);
    struct InFlight {
        QPointer<Lucky12BetViewModel> vm;
        ~InFlight() {
            if (vm)
                vm->m_requestInFlight = false;
        }
    } inFlight{self};

    co_await getDeviceId();
    if (!self)
        co_return;
    QPointer<ProfileViewModel> profile;
    QPointer<Lucky12Controller> controller;
    try {
        profile = &page.read<ProfileViewModel>();
        setLoading(true);
        controller = &page.read<Lucky12Controller>();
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

    try {
        const QJsonValue answer = co_await repository.lucky12BetApi(std::move(body));
        if (!self)
            co_return;
        if (!answer.isObject())
            throw AnswerFormatError("bet: the answer is not an object");
        const QJsonObject o = answer.toObject();
        const QString message = jsonTextForm(o.value(QStringLiteral("message")));
        if (o.value(QStringLiteral("success")) != QJsonValue(true)) {
            setLoading(false);
            Utils::show(message, page.page());
            co_return;
        }
        Utils::show(message, page.page());
        // A page taken down meanwhile has dropped the board with the visit.
        if (controller && page.alive() && !controller->cardBets().isEmpty()) {
            controller->clearBetL12Printing();
            handOverToPrinting(page.read<PrintingL12Controller>(), *controller, o, bets, page);
            controller->clearBetAfterPrint();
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

} // namespace vg
