/*
 * Runs a spin round from server ticks: handleTick parses a payload and onTick stores its status
 * and seconds, posts the phase messages, runs the table row for that pair and then drops what a
 * finished round left behind. Board actions pass the same betting test, are checked against the
 * profile's balance, and change the bet list, the running total and the balance together. At
 * status 1 with 5 seconds left the list is sent, once per round; an accepted list returns through
 * takeAcceptedBets for one repeat. Ticks start with connectToServer, which startPage calls first.
 */
#include "games/spin_to_win/controller/spin_controller.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "games/common/round/round_connection.h"
#include "games/common/wheel_layouts.h"
#include "games/spin_to_win/view_model/spin_bet_view_model.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/view_model/spin_utils.h"
#include "platform/realtime/game_tick.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/view_model/profile_view_model.h"

namespace vg {

const QString SpinController::tickEvent = QStringLiteral("qrv_spin");

namespace {

const QString kInsufficient = QStringLiteral("INSUFFICIENT BALANCE");

qint64 amountOf(const JsonMap& bet) {
    return bet.value(QStringLiteral("amount")).json().toInteger(0);
}

// The fallback is -1 because 0 is a real board number; an unreadable id must not match it.
qint64 gameIdOf(const JsonMap& bet) {
    return bet.value(QStringLiteral("game_id")).json().toInteger(-1);
}

JsonMap betEntry(qint64 number, qint64 amount) {
    return JsonMap{{"game_id", number}, {"amount", amount}};
}

void toast(const QString& message, const PageContext& page) {
    if (page.alive())
        SpinUtils::showSpiToast(message, page.page());
}

} // namespace

SpinController::SpinController(QObject* parent)
    : Observable(parent), m_betViewModel(new SpinBetViewModel(this)) {
    for (int value : {5, 10, 50, 100, 500})
        m_chips.append({QStringLiteral("assets/spin/s_c_%1.png").arg(value), value});

    // The leading FF byte is the alpha: getColorForNumber uses fromRgba, which keeps it, so a
    // colour entered without it would be drawn fully transparent.
    m_colours = {
        {0xFFB4A104, 1}, {0xFF0467C2, 0}, {0xFFD67004, 9}, {0xFF300964, 8}, {0xFF098D9C, 7},
        {0xFFDB6B07, 6}, {0xFFD80B06, 5}, {0xFF6C4F9F, 4}, {0xFFEE0F6A, 3}, {0xFF32B939, 2},
    };

    for (int m = 2; m <= 10; ++m)
        m_jackpots.append({QStringLiteral("assets/jackpot/%1x.png").arg(m), m});
    buildTickTable();
}

QObject* SpinController::socket() const {
    return m_socket.data();
}

bool SpinController::bettingOpen() const {
    // Status 1 with 6 seconds is open and with 5 is closed. A status other than 1 or 2, such as
    // the initial 0, counts as open.
    return !((m_timerStatus == 1 && m_timerBetTime <= 5) || m_timerStatus == 2);
}

// The two flags work as a pair: closing clears the "bets" flag and opening clears the "no more"
// flag, so each message is armed again by the opposite phase. Taps and ticks both come through
// here and share the flags, so whichever arrives first queues the message.
bool SpinController::isPlayAllowed(PageContext page) {
    if (!bettingOpen()) {
        if (!m_noMorePlayShown) {
            atEndOfFrame(this, page, [](PageContext p) {
                SpinUtils::showSpiToast(QStringLiteral("NO MORE PLAY"), p.page());
            });
            // Set when the message is queued, not when it appears, so a second call in the same
            // frame does not queue another.
            m_noMorePlayShown = true;
        }
        m_placeBetsShown = false;
        return false;
    }
    m_noMorePlayShown = false;
    // The open state before the first tick has status 0 and gets no message; the announcement
    // waits for a real status 1.
    if (m_timerStatus == 1 && !m_placeBetsShown) {
        atEndOfFrame(this, page, [](PageContext p) {
            SpinUtils::showSpiToast(QStringLiteral("PLACE YOUR BETS"), p.page());
        });
        m_placeBetsShown = true;
    }
    return true;
}

bool SpinController::buttonActive(Button button) const {
    if (!bettingOpen())
        return false;
    switch (button) {
    case Button::Odds:
    case Button::Evens:
        return true;
    case Button::Double:
    case Button::Clear:
        return !m_bets.isEmpty();
    case Button::Repeat:
        // Repeat needs an empty board because spinRepeatBet appends entries without merging; this
        // test keeps one entry per number.
        return m_bets.isEmpty() && !m_lastBets.isEmpty();
    }
    return false;
}

void SpinController::tapButton(Button button, PageContext page) {
    if (!buttonActive(button))
        return;
    switch (button) {
    case Button::Odds:
        oddBets(page);
        break;
    case Button::Evens:
        evenBets(page);
        break;
    case Button::Double:
        doubleAllBets(page);
        break;
    case Button::Repeat:
        spinRepeatBet(page);
        break;
    case Button::Clear:
        clearAllBet(page);
        break;
    }
}

void SpinController::tapCell(int number, PageContext page) {
    if (bettingOpen())
        spinAddBet(number, m_selectedChipAmount, page);
    else
        toast(QStringLiteral("WAIT FOR NEXT ROUND"), page);
}

std::optional<int> SpinController::amountOn(int number) const {
    for (const JsonMap& bet : m_bets)
        if (gameIdOf(bet) == number)
            return int(amountOf(bet));
    return std::nullopt;
}

// Null comes back only when both lookups throw. coveredByBalance refuses a null profile, which is
// why the actions that charge can use the pointer unchecked after it returns true.
ProfileViewModel* SpinController::profileFor(const PageContext& page) const {
    try {
        return &page.read<ProfileViewModel>();
    } catch (const LookupError&) {
    }
    // The balance is the application's: an action whose page went still reaches it.
    try {
        return &appInstance<ProfileViewModel>();
    } catch (const LookupError&) {
        return nullptr;
    }
}

qint64 SpinController::betSum() const {
    qint64 sum = 0;
    for (const JsonMap& bet : m_bets)
        sum += amountOf(bet);
    return sum;
}

bool SpinController::coveredByBalance(qint64 cost, ProfileViewModel* profile, const PageContext& page) const {
    // The comparison is made in double, so a fractional balance counts exactly as it stands: 49.5
    // does not cover a cost of 50.
    if (profile && double(cost) <= profile->balance().toDouble())
        return true;
    toast(kInsufficient, page);
    return false;
}

void SpinController::addToBet(int number, int chip) {
    for (JsonMap& bet : m_bets) {
        if (gameIdOf(bet) == number) {
            bet.insert(QStringLiteral("amount"), amountOf(bet) + chip);
            return;
        }
    }
    m_bets.append(betEntry(number, chip));
}

// The balance is tested before the list is touched, so a refused chip leaves the bets, the total
// and the balance as they were.
void SpinController::spinAddBet(int number, int chip, PageContext page) {
    if (!isPlayAllowed(page))
        return;
    ProfileViewModel* profile = profileFor(page);
    if (!coveredByBalance(chip, profile, page))
        return;
    addToBet(number, chip);
    m_totalPlay += chip;
    profile->deductBalance(chip);
    notifyListeners();
}

void SpinController::placeOnEach(const QList<int>& numbers, PageContext page) {
    // The chip is widened before multiplying. The whole set is priced at once, so it is all or
    // nothing: chip 50 on five numbers costs 250, and a balance of 200 places none of them.
    const qint64 cost = qint64(m_selectedChipAmount) * numbers.size();
    ProfileViewModel* profile = profileFor(page);
    if (!coveredByBalance(cost, profile, page))
        return;
    for (int number : numbers)
        addToBet(number, m_selectedChipAmount);
    m_totalPlay += int(cost);
    profile->deductBalance(cost);
    notifyListeners();
}

void SpinController::oddBets(PageContext page) {
    if (!isPlayAllowed(page))
        return;
    QList<int> taken;
    for (int n : m_numbers)
        if (n % 2 != 0)
            taken.append(n);
    placeOnEach(taken, page);
}

void SpinController::evenBets(PageContext page) {
    if (!isPlayAllowed(page))
        return;
    // Zero passes the even test, so this takes 2, 4, 6, 8 and 0: five numbers, the same cost as
    // the odd set.
    QList<int> taken;
    for (int n : m_numbers)
        if (n % 2 == 0)
            taken.append(n);
    placeOnEach(taken, page);
}

void SpinController::doubleAllBets(PageContext page) {
    if (!isPlayAllowed(page))
        return;
    // The present sum is exactly the extra cost of doubling. Bets of 10 and 50 become 20 and 100,
    // and 60 more is charged.
    const qint64 sum = betSum();
    ProfileViewModel* profile = profileFor(page);
    if (!coveredByBalance(sum, profile, page))
        return;
    for (JsonMap& bet : m_bets)
        bet.insert(QStringLiteral("amount"), 2 * amountOf(bet));
    m_totalPlay += int(sum);
    profile->deductBalance(sum);
    notifyListeners();
}

void SpinController::spinRepeatBet(PageContext page) {
    if (!isPlayAllowed(page))
        return;
    qint64 sum = 0;
    for (const JsonMap& bet : m_lastBets)
        sum += amountOf(bet);
    ProfileViewModel* profile = profileFor(page);
    if (!coveredByBalance(sum, profile, page))
        return;
    for (const JsonMap& bet : m_lastBets)
        m_bets.append(betEntry(gameIdOf(bet), amountOf(bet)));
    // Emptied once placed, so clearing the board afterwards does not bring Repeat back; it returns
    // with the next accepted list.
    m_lastBets.clear();
    m_totalPlay += int(sum);
    profile->deductBalance(sum);
    notifyListeners();
}

void SpinController::clearAllBet(PageContext page) {
    if (!isPlayAllowed(page))
        return;
    // The refund is added up before the list is cleared. It cannot touch bets already sent,
    // because betting closes on the same tick that sends them.
    const qint64 sum = betSum();
    if (ProfileViewModel* profile = profileFor(page))
        profile->addBalance(sum);
    m_bets.clear();
    m_totalPlay = 0;
    notifyListeners();
}

void SpinController::selectIndex(int index, int amount) {
    m_selectedChipIndex = index;
    m_selectedChipAmount = amount;
    notifyListeners();
}

void SpinController::setIsDialogOpen(bool open) {
    m_isDialogOpen = open;
    notifyListeners();
}

void SpinController::setData(int timerBetTime, int timerStatus) {
    m_timerBetTime = timerBetTime;
    m_timerStatus = timerStatus;
    notifyListeners();
}

void SpinController::setBettingTime(bool on) {
    m_bettingTime = on;
    notifyListeners();
}

void SpinController::firstStart() {
    // The hook is empty until a wheel registers, and calling an empty std::function throws.
    if (m_spinStartWheel)
        m_spinStartWheel();
    notifyListeners();
}

std::optional<QString> SpinController::getJackpotForIndex(int multiplier) const {
    for (const spin::JackpotModel& j : m_jackpots)
        if (j.multiplier == multiplier)
            return j.image;
    return std::nullopt;
}

QColor SpinController::getColorForNumber(int number) const {
    for (const spin::HistoryModel& c : m_colours)
        if (c.number == number)
            return QColor::fromRgba(c.colour);
    return Qt::transparent;
}

std::optional<int> SpinController::numberAtIndex(int winIndex) {
    // The range is tested while the index is still signed; cast first, a negative index would
    // become a huge one.
    if (winIndex < 0 || winIndex >= wheels::spinToWinWheel.segmentCount)
        return std::nullopt;
    return wheels::spinToWinWheel.results[std::size_t(winIndex)];
}

void SpinController::setInfoDialog(Route* dialog) {
    m_infoDialog = dialog;
    if (!dialog)
        return;
    QPointer<Route> route(dialog);
    // A dialog that closes after a newer one was set must not clear the newer one's state, hence
    // the comparison. The QPointer allows that test even if the route has been destroyed.
    connect(dialog, &Route::closed, this, [this, route] {
        // However it closes (its button, the round, a page cleared beneath it).
        if (m_infoDialog && m_infoDialog != route)
            return;
        m_infoDialog.clear();
        if (m_isDialogOpen)
            setIsDialogOpen(false);
    });
}

void SpinController::closeInfoDialog() {
    if (!m_isDialogOpen)
        return;
    Route* dialog = m_infoDialog.data();
    if (!dialog || dialog->disposed()) {
        // With no live route there is no closing left to reset the flag, so it is reset here;
        // otherwise popping the route triggers the closed handler, which does it.
        setIsDialogOpen(false);
        return;
    }
    // Only the info dialog itself, and only while it is on top: nothing else is closed for it.
    if (Navigator* nav = Navigator::of(dialog))
        nav->popIfTop(dialog);
}

void SpinController::takeAcceptedBets(const QList<JsonMap>& sent) {
    m_lastBets.clear();
    for (const JsonMap& bet : sent)
        m_lastBets.append(betEntry(gameIdOf(bet), amountOf(bet)));
    notifyListeners();
}

void SpinController::dropRoundBets() {
    // trackPhase calls this on each status 2 tick, so the early return spares listeners a
    // notification when nothing is left to drop.
    if (m_bets.isEmpty() && m_totalPlay == 0)
        return;
    // No refund: sent, they are the server's; unsent, the next profile read corrects the balance.
    m_bets.clear();
    m_totalPlay = 0;
    notifyListeners();
}

// Runs after the tick's row, so at (1, 5) the flag just set by sendRoundBets survives: neither
// branch matches. If the next tick seen is (1, 30), the second branch matches and the old list
// goes.
void SpinController::trackPhase(int timerBetTime, int timerStatus) {
    if (timerStatus == 2) {
        // The draw: whatever is still listed has gone out or never will, also when the (2, 15)
        // tick that empties the list was missed.
        m_betSubmitted = false;
        dropRoundBets();
    } else if (timerStatus == 1 && timerBetTime > 5 && m_betSubmitted) {
        // A new betting phase after the whole draw went by unseen: the sent bets are not sent
        // (nor charged) again.
        m_betSubmitted = false;
        dropRoundBets();
    }
}

void SpinController::sendRoundBets(const PageContext& page) {
    if (m_bets.isEmpty() || m_betSubmitted)
        return;
    // The list as it goes out: what REPEAT offers once it is accepted.
    const QList<JsonMap> sent = m_bets;
    // The action runs only while this controller, and so its bet view model, exists.
    SpinBetViewModel* vm = m_betViewModel;
    const bool started =
        m_requests.startAtEndOfFrame(this, QStringLiteral("bet"), page,
                                     [vm, sent](const PageContext& p) { return vm->spinBetApi(sent, p); });
    // The flag follows the actual start. If the request was not started, another (1, 5) tick may
    // still send the list.
    if (started)
        m_betSubmitted = true;
}

// Rows are keyed by status and then seconds, the reverse of onTick's argument order; swapping them
// would attach an action to the wrong moment.
void SpinController::buildTickTable() {
    m_ticks
        .on(1, 5,
            [this](const PageContext& page) {
                closeInfoDialog();
                sendRoundBets(page);
            })
        .on(2, 15,
            [this](const PageContext&) {
                firstStart();
                m_bets.clear();
                m_totalPlay = 0;
            })
        .on(2, 13, [this](const PageContext& page) {
            // The view model is looked up inside the callback, through the page handed to it at
            // the end of the frame, not when the table is built.
            m_requests.startAtEndOfFrame(this, QStringLiteral("result"), page, [](const PageContext& p) {
                return p.read<SpinResultViewModel>().spinResultApi(p, 0);
            });
        });
}

void SpinController::startPage(PageContext page) {
    // Connecting comes first so that ticks flow even when no result view model is registered; that
    // lookup failure is swallowed below.
    connectToServer(page);
    try {
        detach(page.read<SpinResultViewModel>().spinResultApi(page, 1));
    } catch (const LookupError&) {
    }
}

void SpinController::connectToServer(PageContext page) {
    disConnectToServer();
    // The callback holds a guarded pointer, so a payload delivered after the controller is
    // destroyed is ignored. The page is captured by copy and serves until the next connect.
    QPointer<SpinController> self(this);
    m_socket =
        openRoundConnection(this, env().realtimeSpinUrl, tickEvent, [self, page](const QJsonValue& arg) {
            if (self)
                self->handleTick(arg, page);
        });
}

void SpinController::disConnectToServer() {
    closeRoundConnection(m_socket, tickEvent);
}

void SpinController::handleTick(const QJsonValue& payload, PageContext page) {
    const std::optional<GameTick> tick = GameTick::parse(payload);
    if (!tick)
        return;
    onTick(tick->timerBetTime, tick->timerStatus, page);
}

void SpinController::onTick(int timerBetTime, int timerStatus, PageContext page) {
    // Compared before setData overwrites the old status, so only entry into the draw counts: (1,
    // 1), (2, 15), (2, 14) adds one.
    if (timerStatus == 2 && m_timerStatus != 2)
        ++m_drawEpoch;
    // The new values must be stored before the row runs: at (1, 5) betting is then already closed,
    // and no tap can alter the list being sent.
    setData(timerBetTime, timerStatus);
    // The phase messages follow the tick, not the painting.
    isPlayAllowed(page);
    m_ticks.run(timerStatus, timerBetTime, page);
    trackPhase(timerBetTime, timerStatus);
}

} // namespace vg
