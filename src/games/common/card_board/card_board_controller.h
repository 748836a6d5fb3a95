#pragma once

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/observable.h"
#include "framework/registry.h"
#include "games/common/round/tick_table.h"
#include "helper/network/json_map.h"
#include "platform/realtime/socket_io_client.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace vg {

class ProfileViewModel;

// What tells one card game's board from another's.
struct CardBoardTables {
    QList<int> cardIds;              // card id by board position
    QList<QList<int>> rowCardIds;    // card ids of each rank row, in table order
    QList<QList<int>> columnCardIds; // card ids of each suit column, in table order
    int firstChipValue = 0;          // the chip chosen at start and after a reset
    bool keepsMessageText = true;    // false: the board message only notifies, it holds no text
    QString tickEvent;               // the real-time event that carries this game's ticks
    // The real-time server of this game's ticks, read when a page connects.
    QString Environment::*realtimeUrl = &Environment::realtimeLobbyUrl;
    // The draw time with its AM/PM marker ("hh:mm a", en_US) instead of the bare 12-hour "hh:mm".
    bool drawTimeWithMeridiem = false;
};

// The twelve-card board: card ids by position (jacks, queens, kings; hearts, spades, diamonds,
// clubs), its three rank rows and four suit columns.
CardBoardTables twelveCardTables(int firstChipValue, bool keepsMessageText, QString tickEvent);

// The card board shared by the card games: the round's bets on cards, rows and columns,
// merge, double, clear with refund, the remove mode's undo with refund, the play-allowed test, the countdown values and phase
// flags the ticks set, the round's real-time connection and its tick table, and the two
// wheels' start and stop hooks. Each bet is paid at once from
// the app-wide ProfileViewModel's balance, looked up through the calling page; a page that has
// been taken down ends the operation without effect.
class CardBoardController : public Observable {
    Q_OBJECT
public:
    using StartHook = std::function<void()>;
    using StopHook = std::function<void(int)>;

    static const QString noMorePlay;          // "NO MORE PLAY"
    static const QString insufficientBalance; // "INSUFFICIENT BALANCE"
    static const QString placeYourChips;      // "PLACE YOUR CHIPS"
    // The most points a stake, a line's total or the round's total may reach: the largest
    // integer a JSON number carries exactly, so each "amount" reaches the server as sent. A bet
    // that would pass it is refused as one the balance cannot pay.
    static constexpr qint64 maxPoints = (qint64(1) << 53) - 1;

    const CardBoardTables& tables() const { return m_tables; }

    int cardIndex() const { return m_cardIndex; }
    int colorIndex() const { return m_colorIndex; }
    const QString& message() const { return m_message; }
    bool resetOne() const { return m_resetOne; }
    const QList<JsonMap>& betLog() const { return m_betLog; }
    const QList<JsonMap>& rowBets() const { return m_rowBets; }
    const QList<JsonMap>& columnBets() const { return m_columnBets; }
    // The round's bets, one {"game_id", "amount"} per card, in the order cards first got points.
    const QList<JsonMap>& cardBets() const { return m_cardBets; }
    int chipIndex() const { return m_chipIndex; }
    int chipValue() const { return m_chipValue; }
    qint64 totalPlay() const { return m_totalPlay; }
    const QList<JsonMap>& printBets() const { return m_printBets; }
    int timerBetTime() const { return m_timerBetTime; }
    int timerStatus() const { return m_timerStatus; }
    bool resultShowTime() const { return m_resultShowTime; }
    bool bettingTime() const { return m_bettingTime; }
    bool sliderTime() const { return m_sliderTime; }
    const QList<JsonMap>& rowTotals() const { return m_rowTotals; }
    const QList<JsonMap>& rowLog() const { return m_rowLog; }
    const QList<JsonMap>& columnTotals() const { return m_columnTotals; }
    const QList<JsonMap>& columnLog() const { return m_columnLog; }

    // The wheels' hooks under their neutral names; each game also names them its own way.
    const StartHook& firstStartHook() const { return m_firstStartHook; }
    const StopHook& firstStopHook() const { return m_firstStopHook; }
    const StartHook& secondStartHook() const { return m_secondStartHook; }
    const StopHook& secondStopHook() const { return m_secondStopHook; }
    void setFirstStartHook(StartHook hook) { m_firstStartHook = std::move(hook); }
    void setFirstStopHook(StopHook hook) { m_firstStopHook = std::move(hook); }
    void setSecondStartHook(StartHook hook) { m_secondStartHook = std::move(hook); }
    void setSecondStopHook(StopHook hook) { m_secondStopHook = std::move(hook); }

    // The requests the ticks have started and that are still under way.
    const TickRequests& tickRequests() const { return m_tickRequests; }

    // The real-time connection; none while no page has connected.
    SocketIoClient* socket() const { return m_socket; }

    // Opens the round's connection to the game's real-time server, closing an earlier one first
    // (so a tick is never handled twice); its ticks act through `page`. Returns at once.
    void connectToServer(PageContext page);
    // One tick as it arrives: its payload is decoded and a payload that is no tick stops after
    // the winning card's mark has been taken off.
    virtual void handleTick(const QJsonValue& payload, PageContext page);
    // One decoded tick: store the values, then run this game's row of the tick table.
    void onTick(int timerBetTime, int timerStatus, PageContext page);

    // Betting is open in the betting phase while 11 or more seconds are left, and before the
    // first tick; otherwise "NO MORE PLAY" is shown.
    static bool playAllowedAt(int timerStatus, int timerBetTime);
    bool isPlayAllowed();

    void luckyAddBet(int gameId, qint64 amount, int index, PageContext page);
    void addRowBet(PageContext page, int row);
    void addRowBetList(int row);
    void addColumnBet(PageContext page, int column);
    void addColumnBetList(int column);
    void doubleAllBets(PageContext page);
    // CLEAR: the card bets go back to the balance and the board is emptied.
    void clearAllBet(PageContext page);

    // Shows `text` and clears it 2 s later (each call clears after its own 2 s).
    void setMessage(const QString& text);
    void setResetOne();
    // Remove mode: while on, a card, row or column tap that betting allows undoes that place's
    // last placement instead of placing. Only this switches it; nothing else does.
    void setResetOne(bool flag);
    void chipSelectIndex(int index, int value);

    // Undoes the last card placement made on board position `index` (its amount comes off the
    // card and back to the balance); nothing, not even a notification, when it has none.
    void resetOneByOne(PageContext page, int index);
    // Undoes the row's (column's) last placement, each card's chip back to the balance, and its
    // header's last chip; each half does nothing when its log holds none for that line.
    void removeRowBet(PageContext page, int row);
    void removeColumnBet(PageContext page, int column);

    // Now plus the seconds left plus 10 s on the 12-hour clock: "hh:mm", or "hh:mm AM" / "PM"
    // for a game whose tables ask for the marker.
    QString nextDrawTimeFormatted() const;

    void setData(int timerBetTime, int timerStatus);
    void setResultShowTime(bool flag);
    void setBettingTime(bool flag);
    void setSliderTime(bool flag);
    void setCardIndex(int index);

    void clearBetL12Printing();
    void setBetL12Printing(const QList<JsonMap>& bets);
    // Empties the round after its bets were sent; nothing is refunded.
    virtual void clearBetAfterPrint();

    // Wheels: the hooks are empty until a page or a wheel sets them; a call on an empty hook
    // moves nothing.
    void initializeWheelCallbacks();
    void firstStart();
    void secondStart();
    void firstStop(int index);
    void secondStop(int index);

protected:
    CardBoardController(CardBoardTables tables, QObject* parent);

    // The round's lists and total emptied, without a notification.
    void emptyRound();
    // Flags, bets, ticket, indexes and chip back to their start values, without a notification.
    void resetBoard();
    void setWheelHooksToNoOps();

    // Adds `amount` to the card's entry of cardBets, or appends one.
    void mergeCardBet(int gameId, qint64 amount);
    void appendBetLog(int index, int gameId, qint64 amount);
    void addToTotalPlay(qint64 amount) { m_totalPlay += amount; }
    // Only the card bets, their log and the total go; lines and the rest stay. No notification.
    void dropCardBets();
    // The app-wide balance as the page sees it; nullptr when the page is gone.
    static ProfileViewModel* profileOf(const PageContext& page);
    // Whether `cost` more points on the board are refused: above the balance, or a round total
    // beyond maxPoints (every stake and line total is part of it); shows "INSUFFICIENT BALANCE"
    // when they are.
    bool refuses(qint64 cost, const ProfileViewModel& profile);
    // A tick's sound: started on the shared audio, not waited for.
    static void play(const QString& asset);
    // The "amount" of one bet entry, and of a list of them; a sum beyond maxPoints reads as
    // maxPoints + 1, which every bet refuses.
    static qint64 amountOf(const JsonMap& entry);
    static qint64 sumOf(const QList<JsonMap>& bets);
    // Lets a game keep its own record of single-card bets (before the balance is lowered).
    virtual void cardBetPlaced(int /*gameId*/, qint64 /*amount*/) {}
    // Stops listening, disconnects and lets the connection go; false when there was none.
    bool closeSocket();

    // Tick actions both games run at the end of the frame, skipped when the page is gone by then
    // or while the same kind of request is still in flight: the app-wide claim of the winnings,
    // and the round's result load (after which the winning card is marked). `Claim` has
    // `claimTask(page)`, `Results` `setCanShowDialogue` and `lucky12ResultApi(page, date, offset)`.
    template <class Claim> void claimAtEndOfFrame(const PageContext& page) {
        m_tickRequests.startAtEndOfFrame(this, QStringLiteral("claim"), page,
                                         [](const PageContext& p) { return p.read<Claim>().claimTask(p); });
    }
    template <class Results> void loadResultAtEndOfFrame(const PageContext& page) {
        QPointer<CardBoardController> self(this);
        m_tickRequests.startAtEndOfFrame(this, QStringLiteral("result"), page, [self](const PageContext& p) {
            auto& results = p.read<Results>();
            results.setCanShowDialogue(false);
            QCoro::Task<> load = results.lucky12ResultApi(p, QString(), 0);
            if (self)
                self->setResultShowTime(true);
            return load;
        });
    }

    // The game's (status, seconds) rows, filled by its constructor.
    TickTable m_ticks;
    // The requests its ticks start, one of each kind at a time.
    TickRequests m_tickRequests;

    StartHook m_firstStartHook;
    StopHook m_firstStopHook;
    StartHook m_secondStartHook;
    StopHook m_secondStopHook;

private:
    bool addLineBet(PageContext page, const QList<int>& ids, QList<JsonMap>& lineBets,
                    const QString& indexKey, const QString& betKey, int line);
    void addLineBetList(QList<JsonMap>& totals, QList<JsonMap>& log, int line);
    void undoLineBet(PageContext page, QList<JsonMap>& lineBets, const QString& indexKey, const QString& betKey,
                     QList<JsonMap>& totals, QList<JsonMap>& log, int line);
    // Takes `amount` off the card's entry (the entry goes when that is all of it) and off the
    // round's total; the points that came off the board.
    qint64 takeOffCard(int gameId, qint64 amount);

    CardBoardTables m_tables;
    QPointer<SocketIoClient> m_socket;
    int m_cardIndex = 0;
    int m_colorIndex = 0;
    QString m_message;
    bool m_resetOne = false;
    QList<JsonMap> m_betLog;
    QList<JsonMap> m_rowBets;
    QList<JsonMap> m_columnBets;
    QList<JsonMap> m_cardBets;
    int m_chipIndex = 0;
    int m_chipValue = 0;
    qint64 m_totalPlay = 0;
    QList<JsonMap> m_printBets;
    int m_timerBetTime = 0;
    int m_timerStatus = 0;
    bool m_resultShowTime = false;
    bool m_bettingTime = false;
    bool m_sliderTime = false;
    QList<JsonMap> m_rowTotals;
    QList<JsonMap> m_rowLog;
    QList<JsonMap> m_columnTotals;
    QList<JsonMap> m_columnLog;
};

} // namespace vg
