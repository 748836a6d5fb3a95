#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/triple_chance/model/triple_chance_board_models.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "helper/network/json_map.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace vg {

class TripleChanceBetViewModel;

// The Triple Chance state holder: the countdown of the last tick, the round's bet book with a
// stake total per wheel, the chosen chip, the fixed tables the screen draws, the three wheels'
// start and stop callbacks and the last win numbers. The registry holds one for the run; the
// lobby makes a fresh one for every visit.
class TripleChanceController : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    explicit TripleChanceController(QObject* parent = nullptr);

    // The real-time connection; none while no page has connected.
    QObject* socket() const { return m_socket; }
    int timerBetTime() const { return m_timerBetTime; }
    int timerStatus() const { return m_timerStatus; }
    const QString& message() const { return m_message; }
    const QString& win1stNumber() const { return m_win1stNumber; }
    const QString& win2ndNumber() const { return m_win2ndNumber; }
    const QString& win3rdNumber() const { return m_win3rdNumber; }
    TripleChanceResultViewModel* resultViewModel() const { return m_resultViewModel; }
    const QList<triple_chance::JackpotModel>& jackpots() const { return m_jackpots; }
    bool bettingTime() const { return m_bettingTime; }
    bool resultShowTime() const { return m_resultShowTime; }
    bool sliderTime() const { return m_sliderTime; }
    TripleChanceBetViewModel* betViewModel() const { return m_betViewModel; }
    // Wheel callbacks; empty until the page starts.
    const StartHook& firstStartWheel() const { return m_firstStartWheel; }
    const StopHook& firstStopWheel() const { return m_firstStopWheel; }
    int wheel1Index() const { return m_wheel1Index; }
    const StartHook& secondStartWheel() const { return m_secondStartWheel; }
    const StopHook& secondStopWheel() const { return m_secondStopWheel; }
    int wheel2Index() const { return m_wheel2Index; }
    const StartHook& thirdStartWheel() const { return m_thirdStartWheel; }
    const StopHook& thirdStopWheel() const { return m_thirdStopWheel; }
    int wheel3Index() const { return m_wheel3Index; }
    // Index into randomCounts of the last double / triple random pick; -1 for none.
    int renD() const { return m_renD; }
    int renT() const { return m_renT; }
    // The round's bet book: what BET sends.
    const QList<JsonMap>& betList() const { return m_betList; }
    int singleTotal() const { return m_singleTotal; }
    int doubleTotal() const { return m_doubleTotal; }
    int tripleTotal() const { return m_tripleTotal; }
    const QList<JsonMap>& printBets() const { return m_printBets; }
    const QList<JsonMap>& randomDoublePicks() const { return m_randomDoublePicks; }
    const QStringList& doubleNumberPool() const { return m_doubleNumberPool; }
    const QList<JsonMap>& randomTriplePicks() const { return m_randomTriplePicks; }
    int selectedChipIndex() const { return m_selectedChipIndex; }
    int chipAmount() const { return m_chipAmount; }
    const QList<triple_chance::CoinModel>& chips() const { return m_chips; }
    const QList<QColor>& cellColors() const { return m_cellColors; }
    const QList<int>& randomCounts() const { return m_randomCounts; }
    int blockStart() const { return m_blockStart; }
    int blockIndex() const { return m_blockIndex; }
    const QStringList& blockLabels() const { return m_blockLabels; }
    const QList<int>& blockCells() const { return m_blockCells; }

    void selectChips(int index, int amount);
    void setData(int seconds, int status);
    void setBettingTime(bool flag);
    void setResultShowTime(bool flag);
    void setSliderTime(bool flag);

    // Empties the bet book after it was sent; nothing is refunded.
    void clearBetAfterPrint();
    void initializeWheelCallbacks();

    // Leaving the game: stop the audio, post the game status "0", close the connection, drop
    // the unsent bets (no refund) and reset.
    void disConnectToServer(PageContext context);
    // Back to the starting chip and empty lists, connection closed; the block on show, the
    // random-pick marks, the win numbers, the message and the countdown stay.
    void resetWheel();

private:
    void emptyBook();
    void clearWheelHooks();
    void closeSocket();

    QPointer<QObject> m_socket;
    int m_timerBetTime = 0;
    int m_timerStatus = 0;
    QString m_message;
    QString m_win1stNumber;
    QString m_win2ndNumber;
    QString m_win3rdNumber;
    QPointer<TripleChanceResultViewModel> m_resultViewModel;
    QList<triple_chance::JackpotModel> m_jackpots;
    bool m_bettingTime = false;
    bool m_resultShowTime = false;
    bool m_sliderTime = false;
    TripleChanceBetViewModel* m_betViewModel;
    StartHook m_firstStartWheel;
    StopHook m_firstStopWheel;
    int m_wheel1Index = 0;
    StartHook m_secondStartWheel;
    StopHook m_secondStopWheel;
    int m_wheel2Index = 0;
    StartHook m_thirdStartWheel;
    StopHook m_thirdStopWheel;
    int m_wheel3Index = 0;
    int m_renD = -1;
    int m_renT = -1;
    QList<JsonMap> m_betList;
    int m_singleTotal = 0;
    int m_doubleTotal = 0;
    int m_tripleTotal = 0;
    QList<JsonMap> m_printBets;
    QList<JsonMap> m_randomDoublePicks;
    QStringList m_doubleNumberPool;
    QList<JsonMap> m_randomTriplePicks;
    int m_selectedChipIndex = 0;
    int m_chipAmount = 2;
    QList<triple_chance::CoinModel> m_chips;
    QList<QColor> m_cellColors;
    QList<int> m_randomCounts{5, 10, 15, 20, 25, 50, 75};
    int m_blockStart = 0;
    int m_blockIndex = 0;
    QStringList m_blockLabels;
    QList<int> m_blockCells;
};

} // namespace vg
