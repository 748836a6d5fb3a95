#pragma once

#include "framework/registry.h"
#include "games/common/card_board/card_board_controller.h"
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

// The model of one Lucky Card New visit: the shared card board with this game's chips and
// pictures, the repeat log, the random picks, the wheel hooks, the real-time round and the
// controller's own bet submitter. The registry holds one for the run; the lobby makes a fresh
// one for every visit.
class LuckyCardNewController : public CardBoardController {
    Q_OBJECT
public:
    static const QString tickEvent;         // "vortamirunluckycards"
    static const QString noLastBetToRepeat; // "NO LAST BET TO REPEAT"
    static const QString lastBetsRepeated;  // "LAST BETS REPEATED ✅"

    // Draws a board position from 0 to bound - 1.
    using RandomSource = std::function<int(int bound)>;

    explicit LuckyCardNewController(QObject* parent = nullptr);

    // Wheel hooks; empty until a page or a wheel attaches.
    const StartHook& lucky12NewStartWheel() const { return m_firstStartHook; }
    const StopHook& lucky12NewStopWheel() const { return m_firstStopHook; }
    const StartHook& lucky12NewSecondStartWheel() const { return m_secondStartHook; }
    const StopHook& lucky12NewSecondStopWheel() const { return m_secondStopHook; }
    void setLucky12NewStartWheel(StartHook hook) { m_firstStartHook = std::move(hook); }
    void setLucky12NewStopWheel(StopHook hook) { m_firstStopHook = std::move(hook); }
    void setLucky12NewSecondStartWheel(StartHook hook) { m_secondStartHook = std::move(hook); }
    void setLucky12NewSecondStopWheel(StopHook hook) { m_secondStopHook = std::move(hook); }

    Lucky12NewResultViewModel* resultViewModel() const { return m_resultViewModel; }
    void setResultViewModel(Lucky12NewResultViewModel* viewModel);

    // The single-card bets since betting last closed, {"game_id", "amount"} each; REPEAT
    // places them again.
    const QList<JsonMap>& repeatLog() const { return m_repeatLog; }
    const QList<lucky_new::LuckyCoinModel>& chips() const { return m_chips; }
    const QList<lucky_new::GridAllModel>& cards() const { return m_cards; }
    const QStringList& rankImages() const { return m_rankImages; }
    const QStringList& suitImages() const { return m_suitImages; }
    const QList<int>& randomPickCounts() const { return m_randomPickCounts; }
    // The size of the last random pick; none once the card bets have been dropped.
    const std::optional<int>& selectedRandomPick() const { return m_selectedRandomPick; }
    Lucky12NewBetViewModel* betViewModel() const { return m_betViewModel; }
    const QList<lucky_new::RowBetItem>& rowItems() const { return m_rowItems; }
    const QList<lucky_new::AllItem>& columnItems() const { return m_columnItems; }
    const QList<lucky_new::JackpotModel>& jackpots() const { return m_jackpots; }
    // The badge of a multiplier; none for 1 and every value outside 2 to 10.
    std::optional<QString> getJackpotForIndex(int multiplier) const;

    // CLEAR: the card bets go back to the balance; the repeat log stays.
    void clearAllBetDeduct(PageContext page) { clearAllBet(page); }
    // REPEAT: places the repeat log again, paid at once, without the play-allowed test.
    void repeatLastBets(PageContext page);
    // RANDOM PICKS: drops the card bets (no refund) and bets the chip on `count` distinct
    // random cards; a count outside randomPickCounts changes nothing.
    void selectRandomPick(int count, PageContext page);
    // The positions of a pick are drawn from `source`; by default a generator made for each pick.
    void setRandomSource(RandomSource source) { m_randomSource = std::move(source); }

    // Empties the round after its bets were sent; nothing is refunded and the repeat log stays.
    void clearBetAfterPrint() override;

    // Leaving the game: post the game status "0", close the connection (stopping the audio
    // with it), drop the unsent bets (no refund) and reset.
    void disConnectToServer(PageContext page);
    // Back to the start values with the first chip, connection closed; the repeat log stays.
    void resetWheel();

protected:
    void cardBetPlaced(int gameId, qint64 amount) override;

private:
    void buildTickTable();
    void _clearAllBets();
    void _addRandomPickBet(int count, PageContext page);
    // Closes the connection; this game stops its sound only together with a connection it held.
    void closeConnection();

    QPointer<Lucky12NewResultViewModel> m_resultViewModel;
    QList<JsonMap> m_repeatLog;
    QList<lucky_new::LuckyCoinModel> m_chips;
    QList<lucky_new::GridAllModel> m_cards;
    QStringList m_rankImages;
    QStringList m_suitImages;
    QList<int> m_randomPickCounts{4, 5, 8, 10};
    std::optional<int> m_selectedRandomPick;
    Lucky12NewBetViewModel* m_betViewModel;
    QList<lucky_new::RowBetItem> m_rowItems;
    QList<lucky_new::AllItem> m_columnItems;
    QList<lucky_new::JackpotModel> m_jackpots;
    RandomSource m_randomSource;
};

} // namespace vg
