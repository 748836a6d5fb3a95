#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/common/round/tick_table.h"
#include "games/triple_chance/model/triple_chance_board_models.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "helper/network/json_map.h"

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vg {

class ProfileViewModel;
class SocketIoClient;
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
    // Draws a position from 0 to bound - 1; the random picks shuffle their pool with it.
    using RandomSource = std::function<int(int bound)>;

    // The most points one number may hold in a round on wheels 1, 2 and 3; any other wheel
    // number takes the single cap.
    static constexpr int singleCap = 10000;
    static constexpr int doubleCap = 5000;
    static constexpr int tripleCap = 1000;

    explicit TripleChanceController(QObject* parent = nullptr);

    // The real-time event that carries the game's ticks.
    static const QString tickEvent;

    // The real-time connection; none while no page has connected.
    SocketIoClient* socket() const;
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
    // The wheels register their callbacks here.
    void setFirstStartWheel(StartHook hook) { m_firstStartWheel = std::move(hook); }
    void setFirstStopWheel(StopHook hook) { m_firstStopWheel = std::move(hook); }
    void setSecondStartWheel(StartHook hook) { m_secondStartWheel = std::move(hook); }
    void setSecondStopWheel(StopHook hook) { m_secondStopWheel = std::move(hook); }
    void setThirdStartWheel(StartHook hook) { m_thirdStartWheel = std::move(hook); }
    void setThirdStopWheel(StopHook hook) { m_thirdStopWheel = std::move(hook); }
    // Index into randomCounts of the last double / triple random pick; -1 for none.
    int renD() const { return m_renD; }
    int renT() const { return m_renT; }
    // The round's bet book: what BET sends.
    const QList<JsonMap>& betList() const { return m_betList; }
    qint64 singleTotal() const { return m_singleTotal; }
    qint64 doubleTotal() const { return m_doubleTotal; }
    qint64 tripleTotal() const { return m_tripleTotal; }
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

    // Betting is open in the betting phase while 11 or more seconds are left, and before the
    // first tick; otherwise "NO MORE PLAY" is shown and the answer is false.
    bool isPlayAllowed();
    // Shows `text` and clears the message 2 s later (each call clears after its own 2 s).
    void setMessage(const QString& text);

    // One chip on one number: an int 0..9 on wheel 1, "00".."99" on wheel 2, "000".."999" on
    // wheel 3, stored in that form. It adds to the first entry with that "game_id". Refused
    // with a message outside the betting window or above the balance, silently past the cap.
    void singleAddBet(const JsonMapValue& gameId, int amount, int wheelNo, PageContext context);
    void selectChips(int index, int amount);
    // DOUBLE UP: every entry that stays within its cap when doubled; the others are left.
    void doubleAllBets(PageContext context);
    // CLEAR: the whole book goes back to the balance; the block on show and the random-pick
    // marks stay.
    void clearAllBet(PageContext context);
    // The badge of a multiplier; none for 1 and every value outside 2 to 10.
    std::optional<QString> getJackpotForIndex(int multiplier) const;
    // The badge of a draw's "jackpot" as the server sent it: none unless it is an integer with
    // a badge.
    std::optional<QString> jackpotBadgeOf(const QJsonValue& jackpot) const;
    // Now plus the seconds left plus 10 s on the 12-hour clock with AM/PM, e.g. "09:05 PM".
    QString nextDrawTimeFormatted() const;

    // Ten numbers at once: a column (same last digit) or row (same first digit) of the two-digit
    // grid, or of the block `blockLabel` ("000".."900") of the three-digit grid, whose entries
    // carry the label as "cat_id". Every number is cap-tested before any is added.
    void doubleColumnAddBets(int column, int amount, PageContext context);
    void doubleRowAddBets(int row, int amount, PageContext context);
    void tripleColumnAddBets(int column, int amount, const QString& blockLabel, PageContext context);
    void tripleRowAddBets(int row, int amount, const QString& blockLabel, PageContext context);

    // `count` distinct numbers at random: from the two-digit pool (which stays shuffled) or from
    // the block's hundred numbers.
    QStringList getDoubleRandomBets(int count);
    QStringList getTripleRandomBets(int count, const QString& blockLabel);
    // Random picks: the previous two-digit pick (that block's previous pick, for three digits)
    // is taken back and refunded before the new one is staked; a cap refusal comes after that.
    void randomDoubleBets(int count, int amount, PageContext context);
    void randomTripleBets(int count, int amount, const QString& blockLabel, PageContext context);
    // By default each pick shuffles with a generator of its own.
    void setRandomSource(RandomSource source) { m_randomSource = std::move(source); }
    // The count the grid marks as last chosen (an index into randomCounts).
    void setRenD(int index);
    void setRenT(int index);

    // Shows the block of a hundred numbers from `start`; `index` is its place in blockLabels.
    void updateGrid(int start, int index);
    // Shows the block that holds `number` unless it is on show already.
    void autoScrollToWinningNumber(int number);

    void setData(int seconds, int status);
    void setBettingTime(bool flag);
    void setResultShowTime(bool flag);
    void setSliderTime(bool flag);
    void setWin1stNumber(const QString& number);
    void setWin2ndNumber(const QString& number);
    void setWin3rdNumber(const QString& number);
    void setResultViewModel(TripleChanceResultViewModel* viewModel);

    // The ticket's bets: emptied, then filled by the print hand-over.
    void clearBetPrinting();
    void setBetPrinting(const QList<JsonMap>& entries);

    // Empties the bet book after it was sent; nothing is refunded.
    void clearBetAfterPrint();
    void initializeWheelCallbacks();

    // Opens the round's connection to the lobby games' real-time server; its ticks act through
    // `context`. Returns at once; nothing is ever sent on it.
    void connectToServer(PageContext context);
    // One tick as it arrives: a bet on the board ends the result's highlight, then a payload
    // that holds the two integer values is stored and its row of the tick table runs.
    void handleTick(const QJsonValue& payload, PageContext context);
    // The requests the ticks have started and that are still under way.
    const TickRequests& tickRequests() const { return m_tickRequests; }

    // Wheel starts and stops through the callbacks; a stop records its index. Through a
    // callback that was never set nothing runs or is recorded and the answer is false.
    bool firstStart();
    bool secondStart();
    bool thirdStart();
    bool firstStop(int index);
    bool secondStop(int index);
    bool thirdStop(int index);
    // Whether all three stop callbacks have been set (the page has started).
    bool stopHooksSet() const;
    // The draw tick has started the wheels and no result has stopped them since.
    bool wheelsTurning() const { return m_wheelsTurning; }
    // A result that cannot be shown: the wheels the draw set turning stop at the indexes they
    // last recorded, and every record stays as it was.
    void restWheels();

    // Leaving the game: stop the audio, post the game status "0", close the connection, drop
    // the unsent bets (no refund) and reset.
    void disConnectToServer(PageContext context);
    // Back to the starting chip and empty lists, connection closed; the block on show, the
    // random-pick marks, the win numbers, the message and the countdown stay.
    void resetWheel();

private:
    // A wheel's start or stop through its callback; false when the page never set it.
    bool startOne(const StartHook& hook);
    bool stopOne(const StopHook& hook, int& wheelIndex, int index);
    static int _capOf(int wheelNo);
    // Whether `amount` more on `entry` (none: a number without points yet) passes `cap`.
    static bool _isBetLimitExceeded(const JsonMap* entry, qint64 amount, qint64 cap);
    void _increaseTotalAmount(int wheelNo, qint64 amount);
    static QStringList _getBetsIdsForColumn(int column);
    static QStringList _getBetsIdsForRow(int row);
    QStringList _getBetsIdsForColumnTriple(int column, const QString& blockLabel) const;
    QStringList _getBetsIdsForRowTriple(int row, const QString& blockLabel) const;
    QStringList _getBetsIdsForTripleRandom(const QString& blockLabel) const;
    // The first number of a block; -1 when the label is none of blockLabels.
    int blockNumber(const QString& blockLabel) const;

    // The first entry with this "game_id", whichever kind; and the block entry of a block.
    JsonMap* findEntry(const JsonMapValue& gameId);
    JsonMap* findBlockEntry(const QString& gameId, const QString& blockLabel);
    // Ten two-digit numbers (no label) or ten numbers of a block, each `amount` more.
    void addLineBets(const QStringList& ids, int amount, const QString& blockLabel, PageContext context);
    // The app-wide balance as the page sees it; nullptr when the page is gone.
    static ProfileViewModel* profileOf(const PageContext& context);
    // `cost` above the balance is refused with "INSUFFICIENT BALANCE".
    bool refusesCost(qint64 cost, const ProfileViewModel& profile);
    void shuffle(QStringList& pool) const;

    void emptyBook();
    void clearWheelHooks();
    void closeSocket();
    void buildTickTable();
    // A tick's sound: started on the shared audio, not waited for.
    static void play(const QString& asset);

    QPointer<SocketIoClient> m_socket;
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
    qint64 m_singleTotal = 0;
    qint64 m_doubleTotal = 0;
    qint64 m_tripleTotal = 0;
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
    RandomSource m_randomSource;
    bool m_wheelsTurning = false;
    // The (status, seconds) rows of the round, and the requests they have started.
    TickTable m_ticks;
    TickRequests m_tickRequests;
};

} // namespace vg
