#pragma once

#include "framework/observable.h"
#include "games/lucky_card_16/model/lucky16_board_models.h"
#include "helper/network/json_map.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace vg {

class Lucky16BetViewModel;

// The one Lucky 16 controller: registered for the run, so its bets outlive a visit. It holds
// the fixed tables, the bet book with its logs and totals, the chosen chip, the countdown of
// the last tick, the wheel callbacks and the real-time connection.
class Lucky16Controller : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    explicit Lucky16Controller(QObject* parent = nullptr);

    // Wheel callbacks; empty until the wheels register theirs.
    const StartHook& lucky16StartWheel() const { return m_lucky16StartWheel; }
    const StopHook& lucky16StopWheel() const { return m_lucky16StopWheel; }
    const StartHook& lucky16secondStartWheel() const { return m_lucky16secondStartWheel; }
    const StopHook& lucky16secondStopWheel() const { return m_lucky16secondStopWheel; }

    const QString& message() const { return m_message; }
    // Remove mode.
    bool resetOne() const { return m_resetOne; }
    const QList<JsonMap>& singleBetLog() const { return m_singleBetLog; }
    const QList<JsonMap>& rowBetLog() const { return m_rowBetLog; }
    const QList<JsonMap>& columnBetLog() const { return m_columnBetLog; }
    // The round's bets, one {"game_id", "amount"} per card, in the order cards first got a chip.
    const QList<JsonMap>& betList() const { return m_betList; }
    const QList<JsonMap>& printedBets() const { return m_printedBets; }
    int selectedChipIndex() const { return m_selectedChipIndex; }
    int chipAmount() const { return m_chipAmount; }
    int totalBet() const { return m_totalBet; }
    const QList<lucky16::Lucky16CoinModel>& chips() const { return m_chips; }
    const QList<lucky16::GridAllModel>& cards() const { return m_cards; }
    const QStringList& rankImages() const { return m_rankImages; }
    const QStringList& suitImages() const { return m_suitImages; }
    int timerBetTime() const { return m_timerBetTime; }
    int timerStatus() const { return m_timerStatus; }
    bool resultShowTime() const { return m_resultShowTime; }
    bool bettingTime() const { return m_bettingTime; }
    // The real-time connection; none while no page has connected.
    QObject* socket() const { return m_socket; }
    Lucky16BetViewModel* betViewModel() const { return m_betViewModel; }
    const QStringList& rowHeaderImages() const { return m_rowHeaderImages; }
    const QList<JsonMap>& rowTotals() const { return m_rowTotals; }
    const QList<JsonMap>& rowTotalLog() const { return m_rowTotalLog; }
    const QStringList& columnHeaderImages() const { return m_columnHeaderImages; }
    const QList<JsonMap>& columnTotals() const { return m_columnTotals; }
    const QList<JsonMap>& columnTotalLog() const { return m_columnTotalLog; }
    const QList<lucky16::JackpotModel>& jackpots() const { return m_jackpots; }

private:
    StartHook m_lucky16StartWheel;
    StopHook m_lucky16StopWheel;
    StartHook m_lucky16secondStartWheel;
    StopHook m_lucky16secondStopWheel;
    QString m_message;
    bool m_resetOne = false;
    QList<JsonMap> m_singleBetLog;
    QList<JsonMap> m_rowBetLog;
    QList<JsonMap> m_columnBetLog;
    QList<JsonMap> m_betList;
    QList<JsonMap> m_printedBets;
    int m_selectedChipIndex = 0;
    int m_chipAmount = 5;
    int m_totalBet = 0;
    QList<lucky16::Lucky16CoinModel> m_chips;
    QList<lucky16::GridAllModel> m_cards;
    QStringList m_rankImages;
    QStringList m_suitImages;
    int m_timerBetTime = 0;
    int m_timerStatus = 0;
    bool m_resultShowTime = false;
    bool m_bettingTime = false;
    QPointer<QObject> m_socket;
    Lucky16BetViewModel* m_betViewModel;
    QStringList m_rowHeaderImages;
    QList<JsonMap> m_rowTotals;
    QList<JsonMap> m_rowTotalLog;
    QStringList m_columnHeaderImages;
    QList<JsonMap> m_columnTotals;
    QList<JsonMap> m_columnTotalLog;
    QList<lucky16::JackpotModel> m_jackpots;
};

} // namespace vg
