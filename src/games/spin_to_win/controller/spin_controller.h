#pragma once

#include "framework/observable.h"
#include "games/spin_to_win/model/spin_board_models.h"
#include "helper/network/json_map.h"

#include <QList>
#include <QPointer>

#include <functional>

namespace vg {

class SpinBetViewModel;

// The one Spin to Win controller, registered for the run: the round's bets, the last accepted
// bets, the chosen chip, the countdown of the last tick, the fixed tables and the wheel's
// callbacks.
class SpinController : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    explicit SpinController(QObject* parent = nullptr);

    // Wheel callbacks; empty until the wheel registers them.
    const StartHook& spinStartWheel() const { return m_spinStartWheel; }
    const StopHook& spinStopWheel() const { return m_spinStopWheel; }

    // This round's bets, at most one {"game_id", "amount"} per number.
    const QList<JsonMap>& bets() const { return m_bets; }
    // The last bet list the server accepted: what REPEAT places again.
    const QList<JsonMap>& lastBets() const { return m_lastBets; }
    bool noMorePlayShown() const { return m_noMorePlayShown; }
    bool placeBetsShown() const { return m_placeBetsShown; }
    int selectedChipIndex() const { return m_selectedChipIndex; }
    int selectedChipAmount() const { return m_selectedChipAmount; }
    bool isDialogOpen() const { return m_isDialogOpen; }
    bool bettingTime() const { return m_bettingTime; }
    int totalPlay() const { return m_totalPlay; }
    const QList<spin::CoinSpinWheel>& chips() const { return m_chips; }
    // The board's numbers in board order.
    const QList<int>& numbers() const { return m_numbers; }
    const QList<spin::HistoryModel>& colours() const { return m_colours; }
    int timerBetTime() const { return m_timerBetTime; }
    int timerStatus() const { return m_timerStatus; }
    bool betSubmitted() const { return m_betSubmitted; }
    // The real-time connection; none while no page has connected.
    QObject* socket() const { return m_socket; }
    SpinBetViewModel* betViewModel() const { return m_betViewModel; }
    const QList<spin::JackpotModel>& jackpots() const { return m_jackpots; }

private:
    StartHook m_spinStartWheel;
    StopHook m_spinStopWheel;
    QList<JsonMap> m_bets;
    QList<JsonMap> m_lastBets;
    bool m_noMorePlayShown = false;
    bool m_placeBetsShown = false;
    int m_selectedChipIndex = 0;
    int m_selectedChipAmount = 5;
    bool m_isDialogOpen = false;
    bool m_bettingTime = false;
    int m_totalPlay = 0;
    QList<spin::CoinSpinWheel> m_chips;
    QList<int> m_numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    QList<spin::HistoryModel> m_colours;
    int m_timerBetTime = 0;
    int m_timerStatus = 0;
    bool m_betSubmitted = false;
    QPointer<QObject> m_socket;
    SpinBetViewModel* m_betViewModel;
    QList<spin::JackpotModel> m_jackpots;
};

} // namespace vg
