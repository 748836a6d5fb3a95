#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/common/round/tick_table.h"
#include "games/timer_36/model/coin_model.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vg {

class ProfileViewModel;
class Route;
class SocketIoClient;
class Timer36BetViewModel;

// The one Timer 36 controller, registered for the run: the round's bets and chip, the
// countdown of the last tick, the flags the screen shows, the wheel order, the chips, and the
// callbacks that drive the wheel and the ball.
class Timer36Controller : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    static const QString tickEvent; // "timer"

    explicit Timer36Controller(QObject* parent = nullptr);

    // Wheel and ball callbacks; empty until they register.
    const StartHook& startWheel() const { return m_startWheel; }
    const StopHook& stopWheel() const { return m_stopWheel; }
    const StartHook& startWheels() const { return m_startWheels; }
    const StopHook& stopWheels() const { return m_stopWheels; }
    // Set by the wheel and the ball when they start; a later one replaces an earlier one's.
    void setStartWheel(StartHook hook) { m_startWheel = std::move(hook); }
    void setStopWheel(StopHook hook) { m_stopWheel = std::move(hook); }
    void setStartWheels(StartHook hook) { m_startWheels = std::move(hook); }
    void setStopWheels(StopHook hook) { m_stopWheels = std::move(hook); }

    int gameNo() const { return m_gameNo; }
    int resultIndex() const { return m_resultIndex; }
    bool showWinMarker() const { return m_showWinMarker; }
    bool lastTenSec() const { return m_lastTenSec; }
    bool resultPending() const { return m_resultPending; }
    // The chosen chip's value; 0 for none.
    int selectedChip() const { return m_selectedChip; }
    int totalBet() const { return m_totalBet; }
    const QList<JsonMap>& bets() const { return m_bets; }
    bool buttonsLocked() const { return m_buttonsLocked; }
    bool removeMode() const { return m_removeMode; }
    // Wheel index to number: the single-zero wheel read anticlockwise from 0.
    const QList<int>& wheelOrder() const { return m_wheelOrder; }
    const QList<timer36::CoinModel>& chips() const { return m_chips; }
    int timerBetTime() const { return m_timerBetTime; }
    int timerStatus() const { return m_timerStatus; }
    bool betSent() const { return m_betSent; }
    bool resultFetched() const { return m_resultFetched; }
    // The real-time connection; none while no page has connected.
    SocketIoClient* socket() const;
    Timer36BetViewModel* betViewModel() const { return m_betViewModel; }

    // The number at a wheel index; none outside 0..36.
    std::optional<int> numberAt(int index) const;

    // Setters; each stores and notifies.
    void setData(int timerBetTime, int timerStatus);
    void indResult(bool show);
    void isShowButtons(bool locked);
    void isTenSecToResult(bool running);
    void notifyData(int index);
    void setGameNo(int gameNo);
    void setResultPending(bool pending);

    // Wheel hand-offs: each calls its hook when one is set, then notifies.
    void notifyStart();
    void notifyStarts();
    void notifyStop(int index);
    void notifyStops(int index);

    // Set by the board's chip row and the screen's remove button; they redraw themselves, so
    // neither notifies. Choosing a chip ends remove mode; remove mode deselects the chip.
    void setSelectedChip(int value);
    void setRemoveMode(bool on);

    // Places `chip` on `id` (callers pass selectedChip()). Refused with a banner while betting is
    // closed (10 s or less left of the betting phase, and the whole draw phase: chips placed
    // then could never be sent), with no chip chosen, and below 10 on an outside bet (37..48,
    // counting what the bet already holds); refused silently above the balance. In remove mode
    // the tap removes the bet on `id` instead.
    void activeSingleBet(int id, int chip, PageContext page);
    // Removes the bet on `id` and gives its amount back; a banner when there is none.
    void resetOneByOne(int id, PageContext page);
    // Doubles every bet when the balance covers the sum; silent otherwise.
    void doubleAllBets(PageContext page);
    // Gives every bet back and empties the list, whatever was sent; always notifies.
    void clearAll(PageContext page);

    // Opens the round's connection to real-time server C, closing an earlier one first; its
    // ticks act through `page`.
    void connectToServer(PageContext page);
    // Closes it; nothing else changes.
    void disConnectToServer();
    // A tick's payload; one whose two values are not integers changes nothing.
    void handleTick(const QJsonValue& payload, PageContext page);
    // A tick: both values are stored, then the round's row for it runs.
    void onTick(int timerBetTime, int timerStatus, PageContext page);
    // The exit dialog's "Yes": closes the connection, gives every bet back and opens the lobby
    // in place of the game page; `dialog` (when given) goes first.
    void leaveGame(PageContext page, Route* dialog = nullptr);

    // Round numbers. A draw that begins (the first draw-phase tick, or a betting countdown that
    // starts again without one) makes gameNo stale until a last-result answer asked for after it
    // gives the next number; bets never go out under a stale number.
    int drawEpoch() const { return m_drawEpoch; }
    bool roundNumberCurrent() const { return m_roundNumberCurrent; }
    // Takes "games_no" plus 1 from an answer asked for during `epochAtRequest`: current when no
    // draw has begun since; an older answer never replaces a current number.
    void takeRoundNumber(int drawnGamesNo, int epochAtRequest);
    // Bets handed to the bet request and not yet emptied with their round.
    bool betsHandedOver() const { return m_handedOver != 0; }

private:
    void buildTickTable();
    ProfileViewModel* profileFor(const PageContext& page) const;
    qint64 betSum() const;
    void emptyRound();
    QCoro::Task<> sendRoundBets(PageContext page);
    // After a bet request that did not go through: the chips of hand-over `handOver`, if still
    // on the board, go back to the balance and off the board.
    void giveBackUnsent(int handOver, PageContext page);
    void trackPhase(int timerBetTime, int timerStatus);

    TickTable m_ticks;
    int m_drawEpoch = 0;
    bool m_roundNumberCurrent = false;
    int m_handOvers = 0;
    int m_handedOver = 0; // the hand-over whose bets are on the board; 0 for none
    int m_prevTickTime = 0;
    int m_prevTickStatus = 0;

private:
    StartHook m_startWheel;
    StopHook m_stopWheel;
    StartHook m_startWheels;
    StopHook m_stopWheels;
    int m_gameNo = 0;
    int m_resultIndex = 0;
    bool m_showWinMarker = false;
    bool m_lastTenSec = false;
    bool m_resultPending = false;
    int m_selectedChip = 0;
    int m_totalBet = 0;
    QList<JsonMap> m_bets;
    bool m_buttonsLocked = false;
    bool m_removeMode = false;
    QList<int> m_wheelOrder;
    QList<timer36::CoinModel> m_chips;
    int m_timerBetTime = 0;
    int m_timerStatus = 0;
    bool m_betSent = false;
    bool m_resultFetched = false;
    QPointer<SocketIoClient> m_socket;
    Timer36BetViewModel* m_betViewModel;
};

} // namespace vg
