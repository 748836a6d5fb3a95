/*
 * Plays a timed betting round from server ticks. Each parsed tick passes through onTick, which
 * updates the round tracking, publishes time and status, then runs the handler registered for that
 * status and second. Between ticks, taps change m_bets, and the profile balance is charged or
 * refunded at once, before the server hears of a bet. At second 8 of the countdown the list is
 * handed to a coroutine that may first have to read the round number. Because the board can be
 * cleared while it waits, m_handedOver marks which hand-over is still live.
 */
#include "games/timer_36/controller/timer36_controller.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/scheduler.h"
#include "games/common/round/round_connection.h"
#include "games/timer_36/view_model/timer36_bet_view_model.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "platform/realtime/game_tick.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"

namespace vg {

const QString Timer36Controller::tickEvent = QStringLiteral("timer");

namespace {

const QString kWaitToComplete = QStringLiteral("assets/timer_36/wait_to_complete.png");
const QString kSelectChips = QStringLiteral("assets/timer_36/please_select_chips.png");
const QString kAtLeastTen = QStringLiteral("assets/timer_36/gr_than_10.png");

// A missing or non-integer amount counts as 0, so such a bet adds nothing to a sum.
qint64 amountOf(const JsonMap& bet) {
    return bet.value(QStringLiteral("amount")).json().toInteger(0);
}

// The fallback is -1 because 0 is a real bet id, the 0 cell; a bet without an id must not match
// it.
qint64 gameIdOf(const JsonMap& bet) {
    return bet.value(QStringLiteral("game_id")).json().toInteger(-1);
}

// Ticks and coroutines can outlast the page they were given, so the page is tested before anything
// is shown on it.
void banner(const QString& asset, const PageContext& page) {
    if (page.alive())
        Utils::showImage(asset, page.page());
}

} // namespace

Timer36Controller::Timer36Controller(QObject* parent)
    : Observable(parent), m_betViewModel(new Timer36BetViewModel(this)) {
    // Numbers by their position on the wheel, not by value: index 1 is 26, index 3 is 35 and the
    // last index, 36, is 32. numberAt reads this list.
    m_wheelOrder = {0,  26, 3, 35, 12, 28, 7,  29, 18, 22, 9,  31, 14, 20, 1, 33, 16, 24, 5,
                    10, 23, 8, 30, 11, 36, 13, 27, 6,  34, 17, 25, 2,  21, 4, 19, 15, 32};
    m_chips = {
        {2, "2", "assets/timer_36/two.png"},       {5, "5", "assets/timer_36/five.png"},
        {10, "10", "assets/timer_36/ten.png"},     {50, "50", "assets/timer_36/fifty.png"},
        {100, "100", "assets/timer_36/one_h.png"}, {500, "500", "assets/timer_36/five_h.png"},
        {1000, "1k", "assets/timer_36/one_k.png"}, {3000, "3k", "assets/timer_36/three_k.png"},
    };
    buildTickTable();
}

SocketIoClient* Timer36Controller::socket() const {
    return m_socket.data();
}

std::optional<int> Timer36Controller::numberAt(int index) const {
    if (index < 0 || index >= m_wheelOrder.size())
        return std::nullopt;
    return m_wheelOrder.at(index);
}

void Timer36Controller::setData(int timerBetTime, int timerStatus) {
    m_timerBetTime = timerBetTime;
    m_timerStatus = timerStatus;
    notifyListeners();
}

void Timer36Controller::indResult(bool show) {
    m_showWinMarker = show;
    notifyListeners();
}

// Despite the name, true locks the buttons: the tick at 60 passes false and the one at 10 passes
// true.
void Timer36Controller::isShowButtons(bool locked) {
    m_buttonsLocked = locked;
    notifyListeners();
}

void Timer36Controller::isTenSecToResult(bool running) {
    m_lastTenSec = running;
    notifyListeners();
}

void Timer36Controller::notifyData(int index) {
    m_resultIndex = index;
    notifyListeners();
}

void Timer36Controller::setGameNo(int gameNo) {
    m_gameNo = gameNo;
    notifyListeners();
}

void Timer36Controller::setResultPending(bool pending) {
    m_resultPending = pending;
    notifyListeners();
}

// Differs from notifyStarts only in the hook it calls. A hook may be unset, and then the listeners
// are still notified.
void Timer36Controller::notifyStart() {
    if (m_startWheel)
        m_startWheel();
    notifyListeners();
}

void Timer36Controller::notifyStarts() {
    if (m_startWheels)
        m_startWheels();
    notifyListeners();
}

void Timer36Controller::notifyStop(int index) {
    if (m_stopWheel)
        m_stopWheel(index);
    notifyListeners();
}

void Timer36Controller::notifyStops(int index) {
    if (m_stopWheels)
        m_stopWheels(index);
    notifyListeners();
}

// A selected chip and remove mode exclude each other, so choosing a chip ends remove mode. Unlike
// the setters above, this one does not notify the listeners.
void Timer36Controller::setSelectedChip(int value) {
    m_selectedChip = value;
    m_removeMode = false;
}

// Turning remove mode on drops the chip to 0; turning it off does not bring the chip back, so one
// must be selected before the next bet.
void Timer36Controller::setRemoveMode(bool on) {
    m_removeMode = on;
    if (on)
        m_selectedChip = 0;
}

// Looks on the page first, then in the application. The result is null when neither has a profile:
// placing and doubling then do nothing, while removing and clearing still take the bets off the
// board.
ProfileViewModel* Timer36Controller::profileFor(const PageContext& page) const {
    try {
        return &page.read<ProfileViewModel>();
    } catch (const LookupError&) {
    }
    // The balance is the application's: a refund after the page went still reaches it.
    try {
        return &appInstance<ProfileViewModel>();
    } catch (const LookupError&) {
        return nullptr;
    }
}

// Adds up the list itself rather than trusting m_totalBet, so refunds and doubling follow the
// amounts actually on the board.
qint64 Timer36Controller::betSum() const {
    qint64 sum = 0;
    for (const JsonMap& bet : m_bets)
        sum += amountOf(bet);
    return sum;
}

// The phase test comes first, so removing a bet is refused as well once betting closes. At status
// 1 a tap still counts at 11 seconds and no longer at 10.
void Timer36Controller::activeSingleBet(int id, int chip, PageContext page) {
    if ((m_timerStatus == 1 && m_timerBetTime <= 10) || m_timerStatus == 2) {
        banner(kWaitToComplete, page);
        return;
    }
    if (m_removeMode) {
        resetOneByOne(id, page);
        return;
    }
    if (m_selectedChip == 0) {
        banner(kSelectChips, page);
        notifyListeners();
        return;
    }
    qsizetype found = -1;
    for (qsizetype i = 0; i < m_bets.size(); ++i) {
        if (gameIdOf(m_bets[i]) == id) {
            found = i;
            break;
        }
    }
    // What the cell would hold after this tap. For ids 37 to 48 that total must reach 10: a first
    // chip of 5 is refused, but a 2 on top of an existing 10 makes 12 and passes.
    const qint64 amount = (found >= 0 ? amountOf(m_bets[found]) : 0) + chip;
    if (id >= 37 && id <= 48 && amount < 10) {
        banner(kAtLeastTen, page);
        return;
    }
    ProfileViewModel* profile = profileFor(page);
    if (!profile || chip > profile->balance().toDouble())
        return;
    if (found >= 0)
        m_bets[found].insert(QStringLiteral("amount"), amount);
    else
        m_bets.append(JsonMap{{"game_id", id}, {"amount", chip}});
    m_totalBet += m_selectedChip;
    profile->deductBalance(m_selectedChip);
    notifyListeners();
}

// Takes the whole bet off, not the last chip: a cell built from 50 and 10 gives back 60.
void Timer36Controller::resetOneByOne(int id, PageContext page) {
    const auto it =
        std::find_if(m_bets.cbegin(), m_bets.cend(), [id](const JsonMap& b) { return gameIdOf(b) == id; });
    if (it == m_bets.cend()) {
        banner(kSelectChips, page);
        return;
    }
    // Read before removeIf, which invalidates the iterator.
    const qint64 amount = amountOf(*it);
    m_totalBet -= int(amount);
    if (ProfileViewModel* profile = profileFor(page))
        profile->addBalance(amount);
    m_bets.removeIf([id](const JsonMap& b) { return gameIdOf(b) == id; });
    notifyListeners();
}

// Doubling costs as much as already lies on the board. Bets of 10 and 50 need a balance of at
// least 60 and become 20 and 100; with less, no bet is changed.
void Timer36Controller::doubleAllBets(PageContext page) {
    const qint64 sum = betSum();
    ProfileViewModel* profile = profileFor(page);
    if (!profile || sum > profile->balance().toDouble())
        return;
    for (JsonMap& bet : m_bets)
        bet.insert(QStringLiteral("amount"), 2 * amountOf(bet));
    m_totalBet += int(sum);
    profile->deductBalance(sum);
    notifyListeners();
}

// Refunds everything on the board, in contrast to emptyRound, which drops the bets without a
// refund.
void Timer36Controller::clearAll(PageContext page) {
    const qint64 sum = betSum();
    if (ProfileViewModel* profile = profileFor(page))
        profile->addBalance(sum);
    m_bets.clear();
    m_totalBet = 0;
    // Zero tells a sendRoundBets still waiting for the round number that its bets are gone, so it
    // neither sends them nor refunds them a second time.
    m_handedOver = 0;
    notifyListeners();
}

void Timer36Controller::emptyRound() {
    m_totalBet = 0;
    m_bets.clear();
    m_handedOver = 0;
    notifyListeners();
}

// An answer of 120 drawn games makes 121 the current round. If a draw began after the request, the
// number is taken only while no newer one is known, and it is not marked current, so sendRoundBets
// will read again before sending.
void Timer36Controller::takeRoundNumber(int drawnGamesNo, int epochAtRequest) {
    if (epochAtRequest == m_drawEpoch) {
        m_roundNumberCurrent = true;
    } else if (m_roundNumberCurrent) {
        // Asked for before the latest draw began, and a later answer has already told the
        // round after it: this one's number is older.
        return;
    }
    setGameNo(drawnGamesNo + 1);
}

void Timer36Controller::trackPhase(int timerBetTime, int timerStatus) {
    // Only the change into status 2 counts, so the further ticks of one draw do not advance the
    // epoch again.
    const bool drawBegins = timerStatus == 2 && m_prevTickStatus != 2;
    // A countdown that starts again without a draw tick between: the draw went by unseen.
    const bool drawMissed = timerStatus == 1 && m_prevTickStatus == 1 && timerBetTime > m_prevTickTime;
    if (drawBegins || drawMissed) {
        ++m_drawEpoch;
        m_roundNumberCurrent = false;
    }
    // The next betting phase: bets handed over last round are the server's now, whether or
    // not the end of that round was seen. Dropped without a refund (the profile read brings
    // the server's balance), so they are neither sent nor charged again.
    if (timerStatus == 1 && timerBetTime > 10 && m_handedOver != 0)
        emptyRound();
    m_prevTickTime = timerBetTime;
    m_prevTickStatus = timerStatus;
}

// Handlers are keyed by status, then by seconds. The flags m_betSent and m_resultFetched are reset
// by an earlier tick (10 and 1) than the one that tests them, so a repeated tick does not send or
// fetch twice.
void Timer36Controller::buildTickTable() {
    m_ticks
        .on(1, 60,
            [this](const PageContext& page) {
                indResult(false);
                isShowButtons(false);
                banner(QStringLiteral("assets/timer_36/pace_your_bets.png"), page);
            })
        .on(1, 30,
            [](const PageContext& page) { banner(QStringLiteral("assets/timer_36/last_call.png"), page); })
        .on(1, 10,
            [this](const PageContext& page) {
                isTenSecToResult(true);
                setResultPending(true);
                isShowButtons(true);
                m_betSent = false;
                banner(QStringLiteral("assets/timer_36/no_more_bets.png"), page);
            })
        .on(1, 8,
            [this](const PageContext& page) {
                if (m_betSent)
                    return;
                // Detached, so the tick handler returns at once while the sending goes on.
                if (!m_bets.isEmpty())
                    detach(sendRoundBets(page));
                m_betSent = true;
            })
        .on(1, 1,
            [this](const PageContext& page) {
                isTenSecToResult(false);
                m_resultFetched = false;
                // The wheel and the ball are the page's: gone with it, they are not started.
                env().scheduler->after(std::chrono::seconds(1), this, [this, page] {
                    if (!page.alive())
                        return;
                    notifyStart();
                    notifyStarts();
                });
            })
        .on(2, 8, [this](const PageContext& page) {
            if (m_resultFetched)
                return;
            try {
                detach(page.read<Timer36LastResultViewModel>().timer36LastResultApi(1, page));
            } catch (const LookupError&) {
            }
            // Set even when the lookup fails, so a repeated tick does not schedule a second
            // emptying of the board.
            m_resultFetched = true;
            env().scheduler->after(std::chrono::seconds(7), this, [this] { emptyRound(); });
        });
}

QCoro::Task<> Timer36Controller::sendRoundBets(PageContext page) {
    // The controller may be destroyed during either await, so self is tested after each one before
    // a member is touched.
    QPointer<Timer36Controller> self(this);
    const int handOver = ++m_handOvers;
    // Set before the first await, so that clearing the board or a new betting phase meanwhile can
    // be noticed by comparing it with this call's own number.
    m_handedOver = handOver;
    if (!m_roundNumberCurrent || m_gameNo <= 0) {
        // The last draw was not read (or not since it began): its number first.
        bool read = false;
        try {
            read = co_await page.read<Timer36LastResultViewModel>().timer36LastResultApi(0, page);
        } catch (const LookupError&) {
        }
        if (!self)
            co_return;
        // The number is tested again even after a successful read, since the answer may belong to
        // a time before the latest draw.
        if (!read || !m_roundNumberCurrent || m_gameNo <= 0) {
            if (m_handedOver == handOver) {
                giveBackUnsent(handOver, page);
                if (page.alive())
                    Utils::show(QStringLiteral("The bets were not sent: the round number could not be read. "
                                               "The chips are given back."),
                                page.page());
            }
            co_return;
        }
    }
    if (m_handedOver != handOver)
        co_return; // cleared meanwhile (left, or the round ended)
    const bool accepted = co_await m_betViewModel->timer36BetApi(m_bets, m_gameNo, page);
    if (!self || accepted)
        co_return;
    giveBackUnsent(handOver, page);
}

void Timer36Controller::giveBackUnsent(int handOver, PageContext page) {
    if (m_handedOver != handOver)
        return; // already emptied with its round or cleared: nothing of it is on the board
    clearAll(page);
}

void Timer36Controller::connectToServer(PageContext page) {
    // Closes an earlier connection first, so that ticks do not arrive through two sockets.
    disConnectToServer();
    QPointer<Timer36Controller> self(this);
    m_socket =
        openRoundConnection(this, env().realtimeSpinUrl, tickEvent, [self, page](const QJsonValue& arg) {
            if (self)
                self->handleTick(arg, page);
        });
}

void Timer36Controller::disConnectToServer() {
    closeRoundConnection(m_socket, tickEvent);
}

void Timer36Controller::handleTick(const QJsonValue& payload, PageContext page) {
    const std::optional<GameTick> tick = GameTick::parse(payload);
    // An unreadable payload is dropped before it can disturb the tracked phase.
    if (!tick)
        return;
    onTick(tick->timerBetTime, tick->timerStatus, page);
}

void Timer36Controller::onTick(int timerBetTime, int timerStatus, PageContext page) {
    // Must run before the handlers: it drops last round's handed-over bets and advances the epoch,
    // so a result requested by this tick's handler already belongs to the new draw.
    trackPhase(timerBetTime, timerStatus);
    setData(timerBetTime, timerStatus);
    m_ticks.run(timerStatus, timerBetTime, page);
}

// The socket is closed first, so no further tick acts on a board being cleared. The refund happens
// even when there is no page or navigator left to move.
void Timer36Controller::leaveGame(PageContext page, Route* dialog) {
    QWidget* from = page.page();
    disConnectToServer();
    clearAll(page);
    Navigator* nav = from ? Navigator::of(from) : nullptr;
    if (!nav)
        return;
    // The dialog goes first, otherwise it would be the top route that gets replaced instead of the
    // game page.
    if (dialog)
        nav->popIfTop(dialog);
    nav->replaceTopNamed(QStringLiteral("/dashboard"));
}

} // namespace vg
