#pragma once

#include "framework/navigator.h"
#include "framework/observable.h"
#include "framework/registry.h"
#include "games/common/round/tick_table.h"
#include "games/spin_to_win/model/spin_board_models.h"
#include "helper/network/json_map.h"

#include <QColor>
#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vg {

class ProfileViewModel;
class SocketIoClient;
class SpinBetViewModel;

// The one Spin to Win controller, registered for the run: the round's bets, the last accepted
// bets, the chosen chip, the countdown of the last tick, the fixed tables and the wheel's
// callbacks. Every operation notifies after its change.
class SpinController : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    static const QString tickEvent; // "qrv_spin"

    // The five action buttons of the board.
    enum class Button { Odds, Evens, Double, Repeat, Clear };

    explicit SpinController(QObject* parent = nullptr);

    // Wheel callbacks; empty until the wheel registers them (a later wheel replaces them).
    const StartHook& spinStartWheel() const { return m_spinStartWheel; }
    const StopHook& spinStopWheel() const { return m_spinStopWheel; }
    void setSpinStartWheel(StartHook hook) { m_spinStartWheel = std::move(hook); }
    void setSpinStopWheel(StopHook hook) { m_spinStopWheel = std::move(hook); }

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
    // The round's bets have gone out; set until the next draw or betting phase begins.
    bool betSubmitted() const { return m_betSubmitted; }
    // The real-time connection; none while no page has connected.
    QObject* socket() const;
    SpinBetViewModel* betViewModel() const { return m_betViewModel; }
    const QList<spin::JackpotModel>& jackpots() const { return m_jackpots; }

    // Betting open: not in status 1 with 5 s or less left, nor in status 2 (before the first
    // tick it is open). No messages; what the board's cells and buttons are drawn by.
    bool bettingOpen() const;
    // The betting-open test of every action: the same answer, and the phase messages, once per
    // phase ("PLACE YOUR BETS" when betting opens, "NO MORE PLAY" when it closes), shown at the
    // end of the current frame over `page`.
    bool isPlayAllowed(PageContext page);

    // Whether a button is drawn red (its tap runs) or grey (its tap does nothing).
    bool buttonActive(Button button) const;
    // A button's tap: its action when the button is active, else nothing.
    void tapButton(Button button, PageContext page);
    // A board cell's tap: while betting is open the chosen chip on `number`, else the message
    // "WAIT FOR NEXT ROUND" (on every tap).
    void tapCell(int number, PageContext page);
    // The amount of the bet on `number`; none when the number has no bet.
    std::optional<int> amountOn(int number) const;

    // The board's actions. Each first runs isPlayAllowed and does nothing while betting is
    // closed; each that costs points shows "INSUFFICIENT BALANCE" and changes nothing when the
    // cost is above the balance (a cost equal to it is taken).
    void spinAddBet(int number, int chip, PageContext page);
    void oddBets(PageContext page);
    void evenBets(PageContext page);
    void doubleAllBets(PageContext page);
    // Places lastBets again and empties it (once per accepted bet list).
    void spinRepeatBet(PageContext page);
    // Gives the round's bets back and empties them.
    void clearAllBet(PageContext page);

    void selectIndex(int index, int amount);
    void setIsDialogOpen(bool open);
    void setData(int timerBetTime, int timerStatus);
    void setBettingTime(bool on);
    // Starts the wheel (when it has registered), then notifies.
    void firstStart();

    // The badge of a draw's multiplier (2 to 10); none for any other value.
    std::optional<QString> getJackpotForIndex(int multiplier) const;
    // The colour of a result number; transparent for a number without one.
    QColor getColorForNumber(int number) const;
    // The wheel table's number at a "win_index"; none outside 0..9.
    static std::optional<int> numberAtIndex(int winIndex);

    // The page's start, once after its first frame: connectToServer, then the registered
    // SpinResultViewModel loads the result list (mode 1), both through `page`.
    void startPage(PageContext page);
    // Opens the round's connection to real-time server C, closing an earlier one first; its
    // ticks act through `page`.
    void connectToServer(PageContext page);
    // Closes it and removes its listeners; nothing else changes.
    void disConnectToServer();
    // A tick's payload; one whose two values are not integers changes nothing.
    void handleTick(const QJsonValue& payload, PageContext page);
    // A tick: both values are stored (and notified), the phase messages run, then the round's
    // row for it.
    void onTick(int timerBetTime, int timerStatus, PageContext page);

    // Draws counted from the first draw-phase tick of each round; results fetched for a draw
    // are known by it.
    int drawEpoch() const { return m_drawEpoch; }

    // The info dialog's route while it is up (the page opens it through openInfoSpinDialog);
    // its closing, however it closes, clears isDialogOpen.
    void setInfoDialog(Route* dialog);
    Route* infoDialog() const { return m_infoDialog.data(); }

    // After an accepted bet answer: REPEAT offers `sent` (the list as it was sent).
    void takeAcceptedBets(const QList<JsonMap>& sent);

private:
    void buildTickTable();
    ProfileViewModel* profileFor(const PageContext& page) const;
    qint64 betSum() const;
    // Adds `chip` to the number's entry, or appends one.
    void addToBet(int number, int chip);
    // The chip on each number in `numbers` when the balance covers them all.
    void placeOnEach(const QList<int>& numbers, PageContext page);
    bool coveredByBalance(qint64 cost, ProfileViewModel* profile, const PageContext& page) const;
    void trackPhase(int timerBetTime, int timerStatus);
    void dropRoundBets();
    void closeInfoDialog();
    void sendRoundBets(const PageContext& page);

    TickTable m_ticks;
    TickRequests m_requests;
    int m_drawEpoch = 0;
    QPointer<Route> m_infoDialog;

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
    QPointer<SocketIoClient> m_socket;
    SpinBetViewModel* m_betViewModel;
    QList<spin::JackpotModel> m_jackpots;
};

} // namespace vg
