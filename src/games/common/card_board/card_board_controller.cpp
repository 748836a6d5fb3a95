/*
 * Keeps one round of a card board: the stakes on the cards, the placements behind them, and the
 * timer state that decides when betting is open. A bet passes the time check, then the balance
 * check, and only then is it merged into the card's stake, logged, added to the total and charged
 * to the profile. Row and column bets are spread over their cards in that same stake list and keep
 * separate logs, from which the remove mode undoes the newest placement. Server ticks update the
 * timer and drive the timed actions, and listeners are notified after changes.
 */
#include "games/common/card_board/card_board_controller.h"

#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/common/round/round_connection.h"
#include "platform/audio/audio_controller.h"
#include "platform/realtime/game_tick.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/view_model/profile_view_model.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace vg {

namespace {
const QString kGameId = QStringLiteral("game_id");
const QString kAmount = QStringLiteral("amount");
const QString kIndex = QStringLiteral("index");
const QString kCardIds = QStringLiteral("cardIds");
const QString kRowIndex = QStringLiteral("rowIndex");
const QString kRowBet = QStringLiteral("rowBet");
const QString kColumnIndex = QStringLiteral("columnIndex");
const QString kColumnBet = QStringLiteral("columnBet");

// The position of the last entry of `log` whose `key` is `value`; -1 when there is none.
qsizetype lastIndexOf(const QList<JsonMap>& log, const QString& key, int value) {
    // Searched from the end, so an undo takes the newest placement of that card or line first.
    for (qsizetype i = log.size() - 1; i >= 0; --i)
        if (log[i].value(key).json().toInteger(-1) == value)
            return i;
    return -1;
}

} // namespace

CardBoardTables twelveCardTables(int firstChipValue, bool keepsMessageText, QString tickEvent) {
    CardBoardTables t;
    // Rows and columns name the same cards: card 6 lies in row 1 and in column 1, so its stake can
    // grow from a single, a row and a column bet.
    t.cardIds = {9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4};
    t.rowCardIds = {{9, 10, 11, 12}, {5, 6, 7, 8}, {1, 2, 3, 4}};
    t.columnCardIds = {{1, 5, 9}, {2, 6, 10}, {3, 7, 11}, {4, 8, 12}};
    t.firstChipValue = firstChipValue;
    t.keepsMessageText = keepsMessageText;
    t.tickEvent = std::move(tickEvent);
    return t;
}

const QString CardBoardController::noMorePlay = QStringLiteral("NO MORE PLAY");
const QString CardBoardController::insufficientBalance = QStringLiteral("INSUFFICIENT BALANCE");
const QString CardBoardController::placeYourChips = QStringLiteral("PLACE YOUR CHIPS");

CardBoardController::CardBoardController(CardBoardTables tables, QObject* parent)
    : Observable(parent), m_tables(std::move(tables)), m_chipValue(m_tables.firstChipValue) {}

bool CardBoardController::playAllowedAt(int timerStatus, int timerBetTime) {
    // Status 2 closes betting whatever the time, and status 1 closes it below 11: (1, 11) is
    // allowed, (1, 10) and (2, 50) are not. Other statuses leave it open.
    return !((timerStatus == 1 && timerBetTime < 11) || timerStatus == 2);
}

// More than a query: a refusal also raises the message and notifies listeners, so use
// playAllowedAt for a silent check.
bool CardBoardController::isPlayAllowed() {
    if (playAllowedAt(m_timerStatus, m_timerBetTime))
        return true;
    setMessage(noMorePlay);
    return false;
}

// A page that has been taken down and a missing profile both come back as null, which callers
// answer by leaving the round unchanged.
ProfileViewModel* CardBoardController::profileOf(const PageContext& page) {
    try {
        return &page.read<ProfileViewModel>();
    } catch (const LookupError&) {
        return nullptr;
    }
}

// Has to run before any stake is changed, since nothing is rolled back after a refusal. The room
// left under maxPoints and the player's balance are both tested, and either failure shows the same
// message.
bool CardBoardController::refuses(qint64 cost, const ProfileViewModel& profile) {
    // The round's total never passes maxPoints, so the room left cannot overflow.
    if (cost <= maxPoints - m_totalPlay && double(cost) <= profile.balance().toDouble())
        return false;
    setMessage(insufficientBalance);
    return true;
}

void CardBoardController::play(const QString& asset) {
    detach(AudioController::playSpinMusic(asset));
}

// An amount that is missing or not a whole number counts as 0.
qint64 CardBoardController::amountOf(const JsonMap& entry) {
    return entry.value(kAmount).json().toInteger(0);
}

qint64 CardBoardController::sumOf(const QList<JsonMap>& bets) {
    qint64 sum = 0;
    for (const JsonMap& b : bets) {
        // Stops at the first overflow or excess and returns one point above the limit, a cost that
        // refuses() turns down even when nothing has been staked yet.
        if (__builtin_add_overflow(sum, amountOf(b), &sum) || sum > maxPoints)
            return maxPoints + 1;
    }
    return sum;
}

// Keeps one entry per card: 10 and then 5 on the same card give a single entry of 15. The separate
// placements survive only in the logs.
void CardBoardController::mergeCardBet(int gameId, qint64 amount) {
    for (JsonMap& bet : m_cardBets) {
        if (bet.value(kGameId).json().toInteger(-1) == gameId) {
            bet.insert(kAmount, amountOf(bet) + amount);
            return;
        }
    }
    m_cardBets.append(JsonMap{{kGameId, gameId}, {kAmount, amount}});
}

void CardBoardController::appendBetLog(int index, int gameId, qint64 amount) {
    m_betLog.append(JsonMap{{kIndex, index}, {kGameId, gameId}, {kAmount, amount}});
}

// Gives nothing back to the balance and notifies nobody; both are left to the caller.
void CardBoardController::dropCardBets() {
    m_betLog.clear();
    m_cardBets.clear();
    m_totalPlay = 0;
}

void CardBoardController::luckyAddBet(int gameId, qint64 amount, int index, PageContext page) {
    if (!isPlayAllowed())
        return;
    // In remove mode the press takes a bet off instead. The log index picks which one, and the
    // amount passed in is ignored.
    if (m_resetOne) {
        resetOneByOne(page, index);
        return;
    }
    ProfileViewModel* profile = profileOf(page);
    if (!profile || refuses(amount, *profile))
        return;
    mergeCardBet(gameId, amount);
    appendBetLog(index, gameId, amount);
    // Receives the amount of this placement, not the card's merged stake, and runs before the
    // total and the balance are updated.
    cardBetPlaced(gameId, amount);
    m_totalPlay += amount;
    profile->deductBalance(amount);
    notifyListeners();
}

// Stakes the chosen chip on each card of the line and returns true only if the bet was placed. The
// caller adds to the line's header total only after true, so a refused bet leaves no trace there.
bool CardBoardController::addLineBet(PageContext page, const QList<int>& ids, QList<JsonMap>& lineBets,
                                     const QString& indexKey, const QString& betKey, int line) {
    if (!isPlayAllowed())
        return false;
    ProfileViewModel* profile = profileOf(page);
    if (!profile)
        return false;
    // Widened before multiplying so a large chip cannot overflow int. A chip of 10 costs 40 on a
    // row of four cards and 30 on a column of three.
    const qint64 cost = qint64(m_chipValue) * ids.size();
    if (refuses(cost, *profile))
        return false;
    QList<JsonMap> perCard;
    for (int id : ids) {
        mergeCardBet(id, m_chipValue);
        // The chip value is stored with each card because the chosen chip may have changed by the
        // time the line is undone.
        perCard.append(JsonMap{{kCardIds, id}, {kAmount, m_chipValue}});
    }
    lineBets.append(JsonMap{{indexKey, line}, {betKey, perCard}});
    m_totalPlay += cost;
    profile->deductBalance(cost);
    return true;
}

// The header counts one chip per press, not one per card: a row of four pressed with a chip of 10
// costs 40 but adds 10 here.
void CardBoardController::addLineBetList(QList<JsonMap>& totals, QList<JsonMap>& log, int line) {
    bool found = false;
    for (JsonMap& total : totals) {
        if (total.value(kIndex).json().toInteger(-1) == line) {
            total.insert(kAmount, amountOf(total) + m_chipValue);
            found = true;
            break;
        }
    }
    if (!found)
        totals.append(JsonMap{{kIndex, line}, {kAmount, m_chipValue}});
    log.append(JsonMap{{kIndex, line}, {kAmount, m_chipValue}});
    notifyListeners();
}

void CardBoardController::addRowBet(PageContext page, int row) {
    // A row outside the table has no cards to bet on.
    if (row < 0 || row >= m_tables.rowCardIds.size())
        return;
    if (m_resetOne) {
        // The time check is made here because removal bypasses addLineBet, which makes it for
        // placements.
        if (isPlayAllowed())
            removeRowBet(page, row);
        return;
    }
    if (!addLineBet(page, m_tables.rowCardIds[row], m_rowBets, kRowIndex, kRowBet, row))
        return;
    addRowBetList(row);
    notifyListeners();
}

void CardBoardController::addRowBetList(int row) {
    addLineBetList(m_rowTotals, m_rowLog, row);
}

void CardBoardController::addColumnBet(PageContext page, int column) {
    if (column < 0 || column >= m_tables.columnCardIds.size())
        return;
    if (m_resetOne) {
        if (isPlayAllowed())
            removeColumnBet(page, column);
        return;
    }
    if (!addLineBet(page, m_tables.columnCardIds[column], m_columnBets, kColumnIndex, kColumnBet, column))
        return;
    addColumnBetList(column);
    notifyListeners();
}

void CardBoardController::addColumnBetList(int column) {
    addLineBetList(m_columnTotals, m_columnLog, column);
}

// Returns what really came off, and the caller must credit exactly that to the balance. With 30 on
// the card, taking 10 leaves 20 and returns 10; taking 50 removes the entry and returns 30. A card
// without a stake gives 0.
qint64 CardBoardController::takeOffCard(int gameId, qint64 amount) {
    for (qsizetype i = 0; i < m_cardBets.size(); ++i) {
        JsonMap& bet = m_cardBets[i];
        if (bet.value(kGameId).json().toInteger(-1) != gameId)
            continue;
        const qint64 onCard = amountOf(bet);
        // Only what lies on the card comes back, so no undo pays out more than was staked.
        const qint64 taken = std::clamp<qint64>(amount, 0, onCard);
        // An emptied card loses its entry instead of staying in the list with a zero amount.
        if (amount < onCard)
            bet.insert(kAmount, onCard - taken);
        else
            m_cardBets.removeAt(i);
        m_totalPlay -= taken;
        return taken;
    }
    return 0;
}

void CardBoardController::resetOneByOne(PageContext page, int index) {
    ProfileViewModel* profile = profileOf(page);
    if (!profile)
        return;
    const qsizetype at = lastIndexOf(m_betLog, kIndex, index);
    if (at < 0)
        return;
    // The placement leaves the log even when the card gives back less than it records, so the same
    // press cannot be undone twice.
    const JsonMap entry = m_betLog.takeAt(at);
    const qint64 back = takeOffCard(int(entry.value(kGameId).json().toInteger(-1)), amountOf(entry));
    profile->addBalance(back);
    notifyListeners();
}

// Undoes the newest placement on one line. With chips of 10 and then 50 on a row of four, the undo
// takes 50 off each card, credits 200 in all, and brings the header from 60 down to 10.
void CardBoardController::undoLineBet(PageContext page, QList<JsonMap>& lineBets, const QString& indexKey,
                                      const QString& betKey, QList<JsonMap>& totals, QList<JsonMap>& log,
                                      int line) {
    ProfileViewModel* profile = profileOf(page);
    if (!profile)
        return;
    // The chips of that one placement go back, whatever chip is chosen now.
    if (const qsizetype at = lastIndexOf(lineBets, indexKey, line); at >= 0) {
        const JsonMap entry = lineBets.takeAt(at);
        for (const JsonMap& item : entry.value(betKey).mapList()) {
            const qint64 back = takeOffCard(int(item.value(kCardIds).json().toInteger(-1)), amountOf(item));
            profile->addBalance(back);
        }
    }
    // The header loses its last chip, independently of the cards.
    if (const qsizetype at = lastIndexOf(log, kIndex, line); at >= 0) {
        const qint64 chip = amountOf(log[at]);
        if (const qsizetype t = lastIndexOf(totals, kIndex, line); t >= 0) {
            const qint64 total = amountOf(totals[t]);
            if (chip < total)
                totals[t].insert(kAmount, total - chip);
            else
                totals.removeAt(t);
        }
        log.removeAt(at);
    }
    notifyListeners();
}

void CardBoardController::removeRowBet(PageContext page, int row) {
    undoLineBet(page, m_rowBets, kRowIndex, kRowBet, m_rowTotals, m_rowLog, row);
}

void CardBoardController::removeColumnBet(PageContext page, int column) {
    undoLineBet(page, m_columnBets, kColumnIndex, kColumnBet, m_columnTotals, m_columnLog, column);
}

// Costs as much as already lies on the cards: stakes of 10 and 30 cost another 40, become 20 and
// 60, and the total goes from 40 to 80.
void CardBoardController::doubleAllBets(PageContext page) {
    if (!isPlayAllowed())
        return;
    ProfileViewModel* profile = profileOf(page);
    if (!profile)
        return;
    // Every stake is part of the round's total, so a doubled total within bounds doubles each.
    const qint64 cost = sumOf(m_cardBets);
    if (refuses(cost, *profile))
        return;
    for (JsonMap& bet : m_cardBets)
        bet.insert(kAmount, amountOf(bet) * 2);
    m_totalPlay += cost;
    profile->deductBalance(cost);
    notifyListeners();
}

void CardBoardController::clearAllBet(PageContext page) {
    if (!isPlayAllowed())
        return;
    ProfileViewModel* profile = profileOf(page);
    if (!profile)
        return;
    // The refund must be summed before emptyRound() clears the stakes it is worked out from.
    profile->addBalance(sumOf(m_cardBets));
    emptyRound();
    notifyListeners();
}

void CardBoardController::setMessage(const QString& text) {
    // When the tables do not keep the text, listeners are still notified but m_message stays as it
    // was.
    if (m_tables.keepsMessageText)
        m_message = text;
    notifyListeners();
    // Never cancelled: an earlier message's delay may clear a later message early.
    if (Scheduler* s = env().scheduler) {
        // Passing this as the context drops the delayed clearing if the controller is destroyed
        // first.
        s->after(std::chrono::seconds(2), this, [this] {
            m_message.clear();
            notifyListeners();
        });
    }
}

void CardBoardController::setResetOne() {
    setResetOne(false);
}

void CardBoardController::setResetOne(bool flag) {
    m_resetOne = flag;
    notifyListeners();
}

void CardBoardController::chipSelectIndex(int index, int value) {
    m_chipIndex = index;
    m_chipValue = value;
    notifyListeners();
}

// The draw is put 10 seconds after betting ends. At 13:04:55 with 20 seconds left that is
// 13:05:25, shown as "01:05 PM" or, without the marker, "01:05".
QString CardBoardController::nextDrawTimeFormatted() const {
    const QDateTime now = env().clock ? env().clock->now() : QDateTime::currentDateTime();
    const QTime t = now.addSecs(qint64(m_timerBetTime) + 10).time();
    if (m_tables.drawTimeWithMeridiem)
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(t, QStringLiteral("hh:mm AP"));
    // Qt's "hh" is the 24-hour clock unless an AM/PM marker is in the pattern.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QChar('0')).arg(t.minute(), 2, 10, QChar('0'));
}

void CardBoardController::setData(int timerBetTime, int timerStatus) {
    m_timerBetTime = timerBetTime;
    m_timerStatus = timerStatus;
    notifyListeners();
}

void CardBoardController::setResultShowTime(bool flag) {
    m_resultShowTime = flag;
    notifyListeners();
}

void CardBoardController::setBettingTime(bool flag) {
    m_bettingTime = flag;
    notifyListeners();
}

void CardBoardController::setSliderTime(bool flag) {
    m_sliderTime = flag;
    notifyListeners();
}

void CardBoardController::setCardIndex(int index) {
    m_cardIndex = index;
    notifyListeners();
}

void CardBoardController::clearBetL12Printing() {
    m_printBets = {};
    notifyListeners();
}

// Appends to what is already there, so bets of several calls add up until clearBetL12Printing()
// empties the list.
void CardBoardController::setBetL12Printing(const QList<JsonMap>& bets) {
    m_printBets.append(bets);
    notifyListeners();
}

// Stakes, total, headers and logs are cleared together, because an undo that found an old log
// entry would look for chips that are gone. It neither refunds nor notifies, so callers do that
// themselves where needed.
void CardBoardController::emptyRound() {
    m_cardBets.clear();
    m_totalPlay = 0;
    m_betLog.clear();
    m_rowTotals.clear();
    m_columnTotals.clear();
    m_rowBets.clear();
    m_columnBets.clear();
    m_rowLog.clear();
    m_columnLog.clear();
}

void CardBoardController::clearBetAfterPrint() {
    emptyRound();
    notifyListeners();
}

// Puts the board back to its starting chip and flags but notifies nobody. The timer values, the
// message and the remove mode are left as they are.
void CardBoardController::resetBoard() {
    m_resultShowTime = false;
    m_bettingTime = false;
    m_sliderTime = false;
    emptyRound();
    m_printBets.clear();
    m_cardIndex = 0;
    m_colorIndex = 0;
    m_chipIndex = 0;
    m_chipValue = m_tables.firstChipValue;
}

void CardBoardController::connectToServer(PageContext page) {
    // Any earlier connection is closed first, so ticks do not arrive through two of them.
    closeSocket();
    QPointer<CardBoardController> self(this);
    // The tables hold a pointer to a member of the environment, which selects the server address
    // for this game. The callback checks self because a tick could otherwise reach a destroyed
    // controller.
    m_socket = openRoundConnection(this, env().*m_tables.realtimeUrl, m_tables.tickEvent,
                                   [self, page](const QJsonValue& arg) {
                                       if (self)
                                           self->handleTick(arg, page);
                                   });
}

void CardBoardController::handleTick(const QJsonValue& payload, PageContext page) {
    // A result still showing is hidden once a new bet lies on the board. This comes before
    // parsing, so even an unreadable tick does it.
    if (!m_cardBets.isEmpty() && m_resultShowTime)
        setResultShowTime(false);
    const std::optional<GameTick> tick = GameTick::parse(payload);
    if (!tick)
        return;
    onTick(tick->timerBetTime, tick->timerStatus, page);
}

void CardBoardController::onTick(int timerBetTime, int timerStatus, PageContext page) {
    // The new timer values are stored first, so the timed actions and the checks they make see
    // this tick and not the last one. Note that run() takes the status before the time, the
    // reverse of this method.
    setData(timerBetTime, timerStatus);
    m_ticks.run(timerStatus, timerBetTime, page);
}

// Returns whether there was a connection to close.
bool CardBoardController::closeSocket() {
    if (!m_socket)
        return false;
    closeRoundConnection(m_socket, m_tables.tickEvent);
    return true;
}

// Empty functions replace whatever hooks were installed, so later starts and stops only notify
// listeners and, for the second stop, record the index.
void CardBoardController::setWheelHooksToNoOps() {
    m_firstStartHook = [] {};
    m_firstStopHook = [](int) {};
    m_secondStartHook = [] {};
    m_secondStopHook = [](int) {};
}

void CardBoardController::initializeWheelCallbacks() {
    setWheelHooksToNoOps();
    notifyListeners();
}

void CardBoardController::firstStart() {
    if (m_firstStartHook) {
        const StartHook hook = m_firstStartHook; // a hook may replace itself
        hook();
    }
    notifyListeners();
}

void CardBoardController::secondStart() {
    if (m_secondStartHook) {
        const StartHook hook = m_secondStartHook;
        hook();
    }
    notifyListeners();
}

void CardBoardController::firstStop(int index) {
    if (m_firstStopHook) {
        const StopHook hook = m_firstStopHook;
        hook(index);
    }
    notifyListeners();
}

void CardBoardController::secondStop(int index) {
    if (m_secondStopHook) {
        const StopHook hook = m_secondStopHook;
        hook(index);
    }
    // Stored after the hook has run, so a hook that reads the colour index still sees the previous
    // one.
    m_colorIndex = index;
    notifyListeners();
}

} // namespace vg
