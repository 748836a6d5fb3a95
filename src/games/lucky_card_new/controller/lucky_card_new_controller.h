#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_new/model/lucky_new_board_models.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "helper/network/json_map.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vg {

class Lucky12NewBetViewModel;

// The model of one Lucky Card New visit: Lucky 12's board and bet mechanics with this game's
// chips and pictures, the repeat log and the random picks. The registry holds one for the
// run; the lobby makes a fresh one for every visit.
class LuckyCardNewController : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    explicit LuckyCardNewController(QObject* parent = nullptr);

    // Wheel hooks; empty until a page or a wheel attaches.
    const StartHook& lucky12NewStartWheel() const { return m_lucky12NewStartWheel; }
    const StopHook& lucky12NewStopWheel() const { return m_lucky12NewStopWheel; }
    const StartHook& lucky12NewSecondStartWheel() const { return m_lucky12NewSecondStartWheel; }
    const StopHook& lucky12NewSecondStopWheel() const { return m_lucky12NewSecondStopWheel; }

    int cardIndex() const { return m_cardIndex; }
    int colorIndex() const { return m_colorIndex; }
    Lucky12NewResultViewModel* resultViewModel() const { return m_resultViewModel; }
    bool resetOne() const { return m_resetOne; }
    // The single-card bets since betting last closed; REPEAT places them again.
    const QList<JsonMap>& repeatLog() const { return m_repeatLog; }
    const QList<JsonMap>& betLog() const { return m_betLog; }
    const QList<JsonMap>& rowBets() const { return m_rowBets; }
    const QList<JsonMap>& columnBets() const { return m_columnBets; }
    // The round's bets, one {"game_id", "amount"} per card, in the order cards first got points.
    const QList<JsonMap>& cardBets() const { return m_cardBets; }
    int chipIndex() const { return m_chipIndex; }
    int chipValue() const { return m_chipValue; }
    int totalPlay() const { return m_totalPlay; }
    const QList<lucky_new::LuckyCoinModel>& chips() const { return m_chips; }
    const QList<lucky_new::GridAllModel>& cards() const { return m_cards; }
    const QStringList& rankImages() const { return m_rankImages; }
    const QStringList& suitImages() const { return m_suitImages; }
    const QList<int>& randomPickCounts() const { return m_randomPickCounts; }
    const std::optional<int>& selectedRandomPick() const { return m_selectedRandomPick; }
    const QList<JsonMap>& printBets() const { return m_printBets; }
    int timerBetTime() const { return m_timerBetTime; }
    int timerStatus() const { return m_timerStatus; }
    bool resultShowTime() const { return m_resultShowTime; }
    bool bettingTime() const { return m_bettingTime; }
    bool sliderTime() const { return m_sliderTime; }
    // The real-time connection; none while no page has connected.
    QObject* socket() const { return m_socket; }
    Lucky12NewBetViewModel* betViewModel() const { return m_betViewModel; }
    const QList<lucky_new::RowBetItem>& rowItems() const { return m_rowItems; }
    const QList<JsonMap>& rowTotals() const { return m_rowTotals; }
    const QList<JsonMap>& rowLog() const { return m_rowLog; }
    const QList<lucky_new::AllItem>& columnItems() const { return m_columnItems; }
    const QList<JsonMap>& columnTotals() const { return m_columnTotals; }
    const QList<JsonMap>& columnLog() const { return m_columnLog; }
    const QList<lucky_new::JackpotModel>& jackpots() const { return m_jackpots; }

    void setResetOne();
    void chipSelectIndex(int index, int value);
    void setData(int timerBetTime, int timerStatus);
    void setResultShowTime(bool flag);
    void setBettingTime(bool flag);
    void setSliderTime(bool flag);
    void setCardIndex(int index);

    void clearBetL12Printing();
    void setBetL12Printing(const QList<JsonMap>& bets);
    // Empties the round after its bets were sent; nothing is refunded and the repeat log stays.
    void clearBetAfterPrint();

    void initializeWheelCallbacks();

    // Leaving the game: post the game status "0", close the connection (stopping the audio
    // with it), drop the unsent bets (no refund) and reset.
    void disConnectToServer(PageContext page);
    // Back to the start values with the first chip, connection closed; the repeat log stays.
    void resetWheel();

private:
    void _clearAllBets();
    void emptyRound();
    void clearWheelHooks();
    void closeSocket();

    StartHook m_lucky12NewStartWheel;
    StopHook m_lucky12NewStopWheel;
    int m_cardIndex = 0;
    StartHook m_lucky12NewSecondStartWheel;
    StopHook m_lucky12NewSecondStopWheel;
    int m_colorIndex = 0;
    QPointer<Lucky12NewResultViewModel> m_resultViewModel;
    bool m_resetOne = false;
    QList<JsonMap> m_repeatLog;
    QList<JsonMap> m_betLog;
    QList<JsonMap> m_rowBets;
    QList<JsonMap> m_columnBets;
    QList<JsonMap> m_cardBets;
    int m_chipIndex = 0;
    int m_chipValue = 1;
    int m_totalPlay = 0;
    QList<lucky_new::LuckyCoinModel> m_chips;
    QList<lucky_new::GridAllModel> m_cards;
    QStringList m_rankImages;
    QStringList m_suitImages;
    QList<int> m_randomPickCounts{4, 5, 8, 10};
    std::optional<int> m_selectedRandomPick;
    QList<JsonMap> m_printBets;
    int m_timerBetTime = 0;
    int m_timerStatus = 0;
    bool m_resultShowTime = false;
    bool m_bettingTime = false;
    bool m_sliderTime = false;
    QPointer<QObject> m_socket;
    Lucky12NewBetViewModel* m_betViewModel;
    QList<lucky_new::RowBetItem> m_rowItems;
    QList<JsonMap> m_rowTotals;
    QList<JsonMap> m_rowLog;
    QList<lucky_new::AllItem> m_columnItems;
    QList<JsonMap> m_columnTotals;
    QList<JsonMap> m_columnLog;
    QList<lucky_new::JackpotModel> m_jackpots;
};

} // namespace vg
