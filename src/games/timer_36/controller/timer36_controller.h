#pragma once

#include "framework/observable.h"
#include "games/timer_36/model/coin_model.h"
#include "helper/network/json_map.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace vg {

class Timer36BetViewModel;

// The one Timer 36 controller, registered for the run: the round's bets and chip, the
// countdown of the last tick, the flags the screen shows, the wheel order, the chips, and the
// callbacks that drive the wheel and the ball.
class Timer36Controller : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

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
    QObject* socket() const { return m_socket; }
    Timer36BetViewModel* betViewModel() const { return m_betViewModel; }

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
    QPointer<QObject> m_socket;
    Timer36BetViewModel* m_betViewModel;
};

} // namespace vg
