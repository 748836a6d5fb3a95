#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_12/model/lucky12_board_models.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "helper/network/json_map.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace vg {

class Lucky12BetViewModel;

// The model of one Lucky 12 visit: the board's fixed tables, the round's bets, the chosen
// chip, the countdown and phase flags, the wheel hooks and the real-time connection. The
// registry holds one for the run; the lobby makes a fresh one for every visit.
class Lucky12Controller : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    explicit Lucky12Controller(QObject* parent = nullptr);

    // Wheel hooks; empty until a page or a wheel attaches.
    const StartHook& lucky12StartWheel() const { return m_lucky12StartWheel; }
    const StopHook& lucky12StopWheel() const { return m_lucky12StopWheel; }
    const StartHook& lucky12secondStartWheel() const { return m_lucky12secondStartWheel; }
    const StopHook& lucky12secondStopWheel() const { return m_lucky12secondStopWheel; }

    int cardIndex() const { return m_cardIndex; }
    int colorIndex() const { return m_colorIndex; }
    Lucky12ResultViewModel* resultViewModel() const { return m_resultViewModel; }
    const QString& message() const { return m_message; }
    bool resetOne() const { return m_resetOne; }
    const QList<JsonMap>& betLog() const { return m_betLog; }
    const QList<JsonMap>& rowBets() const { return m_rowBets; }
    const QList<JsonMap>& columnBets() const { return m_columnBets; }
    // The round's bets, one {"game_id", "amount"} per card, in the order cards first got points.
    const QList<JsonMap>& cardBets() const { return m_cardBets; }
    int chipIndex() const { return m_chipIndex; }
    int chipValue() const { return m_chipValue; }
    int totalPlay() const { return m_totalPlay; }
    const QList<lucky12::LuckyCoinModel>& chips() const { return m_chips; }
    const QList<lucky12::GridAllModel>& cards() const { return m_cards; }
    const QStringList& rankImages() const { return m_rankImages; }
    const QStringList& suitImages() const { return m_suitImages; }
    const QList<JsonMap>& printBets() const { return m_printBets; }
    int timerBetTime() const { return m_timerBetTime; }
    int timerStatus() const { return m_timerStatus; }
    bool resultShowTime() const { return m_resultShowTime; }
    bool bettingTime() const { return m_bettingTime; }
    bool sliderTime() const { return m_sliderTime; }
    // The real-time connection; none while no page has connected.
    QObject* socket() const { return m_socket; }
    Lucky12BetViewModel* betViewModel() const { return m_betViewModel; }
    const QList<lucky12::RowBetItem>& rowItems() const { return m_rowItems; }
    const QList<JsonMap>& rowTotals() const { return m_rowTotals; }
    const QList<JsonMap>& rowLog() const { return m_rowLog; }
    const QList<lucky12::AllItem>& columnItems() const { return m_columnItems; }
    const QList<JsonMap>& columnTotals() const { return m_columnTotals; }
    const QList<JsonMap>& columnLog() const { return m_columnLog; }
    const QList<lucky12::JackpotModel>& jackpots() const { return m_jackpots; }

    void setResetOne();
    void chipSelectIndex(int index, int value);
    void setData(int timerBetTime, int timerStatus);
    void setResultShowTime(bool flag);
    void setBettingTime(bool flag);
    void setSliderTime(bool flag);
    void setCardIndex(int index);

    void clearBetL12Printing();
    void setBetL12Printing(const QList<JsonMap>& bets);
    // Empties the round after its bets were sent; nothing is refunded.
    void clearBetAfterPrint();

    void initializeWheelCallbacks();

    // Leaving the game: stop the audio, post the game status "0", close the connection, drop
    // the unsent bets (no refund) and reset.
    void disConnectToServer(PageContext page);
    // Back to the start values, connection closed.
    void resetWheel();

private:
    void emptyRound();
    void clearWheelHooks();
    void closeSocket();

    StartHook m_lucky12StartWheel;
    StopHook m_lucky12StopWheel;
    int m_cardIndex = 0;
    StartHook m_lucky12secondStartWheel;
    StopHook m_lucky12secondStopWheel;
    int m_colorIndex = 0;
    QPointer<Lucky12ResultViewModel> m_resultViewModel;
    QString m_message;
    bool m_resetOne = false;
    QList<JsonMap> m_betLog;
    QList<JsonMap> m_rowBets;
    QList<JsonMap> m_columnBets;
    QList<JsonMap> m_cardBets;
    int m_chipIndex = 0;
    int m_chipValue = 2;
    int m_totalPlay = 0;
    QList<lucky12::LuckyCoinModel> m_chips;
    QList<lucky12::GridAllModel> m_cards;
    QStringList m_rankImages;
    QStringList m_suitImages;
    QList<JsonMap> m_printBets;
    int m_timerBetTime = 0;
    int m_timerStatus = 0;
    bool m_resultShowTime = false;
    bool m_bettingTime = false;
    bool m_sliderTime = false;
    QPointer<QObject> m_socket;
    Lucky12BetViewModel* m_betViewModel;
    QList<lucky12::RowBetItem> m_rowItems;
    QList<JsonMap> m_rowTotals;
    QList<JsonMap> m_rowLog;
    QList<lucky12::AllItem> m_columnItems;
    QList<JsonMap> m_columnTotals;
    QList<JsonMap> m_columnLog;
    QList<lucky12::JackpotModel> m_jackpots;
};

} // namespace vg
