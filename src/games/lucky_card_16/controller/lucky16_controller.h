#pragma once

#include "framework/registry.h"
#include "games/common/card_board/card_board_controller.h"
#include "games/lucky_card_16/model/lucky16_board_models.h"
#include "helper/network/json_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vg {

class Lucky16BetViewModel;

// The one Lucky 16 controller: registered for the run, so its bets, logs, totals, chip and
// remove mode outlive a visit. It is the shared card board with the sixteen-card tables, the
// remove mode that undoes placements one by one, this game's tick table on its own real-time
// server, and the controller's own bet sender.
class Lucky16Controller : public CardBoardController {
    Q_OBJECT
public:
    static const QString tickEvent; // "qrvlucky16"

    explicit Lucky16Controller(QObject* parent = nullptr);

    // Wheel hooks, set by the wheels when they are made; empty until then.
    const StartHook& lucky16StartWheel() const { return m_firstStartHook; }
    const StopHook& lucky16StopWheel() const { return m_firstStopHook; }
    const StartHook& lucky16secondStartWheel() const { return m_secondStartHook; }
    const StopHook& lucky16secondStopWheel() const { return m_secondStopHook; }
    void setLucky16StartWheel(StartHook hook) { m_firstStartHook = std::move(hook); }
    void setLucky16StopWheel(StopHook hook) { m_firstStopHook = std::move(hook); }
    void setLucky16secondStartWheel(StartHook hook) { m_secondStartHook = std::move(hook); }
    void setLucky16secondStopWheel(StopHook hook) { m_secondStopHook = std::move(hook); }

    // The bet book under this game's names.
    const QList<JsonMap>& singleBetLog() const { return betLog(); }
    const QList<JsonMap>& rowBetLog() const { return rowBets(); }
    const QList<JsonMap>& columnBetLog() const { return columnBets(); }
    // The round's bets, one {"game_id", "amount"} per card, in the order cards first got a chip.
    const QList<JsonMap>& betList() const { return cardBets(); }
    // The bets of the ticket being printed.
    const QList<JsonMap>& printedBets() const { return printBets(); }
    int selectedChipIndex() const { return chipIndex(); }
    int chipAmount() const { return chipValue(); }
    qint64 totalBet() const { return totalPlay(); }
    const QList<JsonMap>& rowTotalLog() const { return rowLog(); }
    const QList<JsonMap>& columnTotalLog() const { return columnLog(); }

    const QList<lucky16::Lucky16CoinModel>& chips() const { return m_chips; }
    const QList<lucky16::GridAllModel>& cards() const { return m_cards; }
    // Result pictures by "card_index" (king, ace, jack, queen) and "color_index" (hearts,
    // clubs, diamonds, spades): not the board's orders.
    const QStringList& rankImages() const { return m_rankImages; }
    const QStringList& suitImages() const { return m_suitImages; }
    const QStringList& rowHeaderImages() const { return m_rowHeaderImages; }
    const QStringList& columnHeaderImages() const { return m_columnHeaderImages; }
    const QList<lucky16::JackpotModel>& jackpots() const { return m_jackpots; }
    // The badge of a multiplier; none for 0, 1 and every value past the table.
    std::optional<QString> getJackpotForIndex(int n) const;
    // The card with that id; none when no card has it.
    std::optional<lucky16::GridAllModel> cardById(int id) const;

    Lucky16BetViewModel* betViewModel() const { return m_betViewModel; }

    // The bet book's operations are the shared board's: luckyAddBet(id, amount, cellIndex,
    // page), addRowBet, addColumnBet, doubleAllBets, clearAllBet, and the remove mode
    // (setResetOne(bool), resetOneByOne, removeRowBet, removeColumnBet) under which a card, row
    // or column tap undoes that place's last placement. nextDrawTimeFormatted() gives now plus
    // the seconds left plus 10 s as "hh:mm a" (en_US); connectToServer(page) opens the round's
    // connection to this game's real-time server, closing an earlier one first, and its ticks
    // act through `page`.
    void selectIndex(int index, int amount) { chipSelectIndex(index, amount); }

    // Appends the ticket's bets (copies, so the board may be emptied after) to printedBets.
    void setBetL16Printing(const QList<JsonMap>& bets);
    void clearBetL16Printing() { clearBetL12Printing(); }

    // A tick: its two values are stored, then this game's row of the tick table runs. A payload
    // that is no tick changes nothing.
    void handleTick(const QJsonValue& payload, PageContext page) override;
    // Closes the connection; nothing else changes.
    void disConnectToServer();
    // The joker dialog over `page` for a multiplier with a badge; nothing for any other, and
    // nothing once the page is gone.
    void getJokerJackPot(int n, PageContext page);

private:
    void buildTickTable();

    QList<lucky16::Lucky16CoinModel> m_chips;
    QList<lucky16::GridAllModel> m_cards;
    QStringList m_rankImages;
    QStringList m_suitImages;
    QStringList m_rowHeaderImages;
    QStringList m_columnHeaderImages;
    QList<lucky16::JackpotModel> m_jackpots;
    Lucky16BetViewModel* m_betViewModel;
};

} // namespace vg
