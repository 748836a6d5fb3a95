#pragma once

#include "framework/registry.h"
#include "games/common/card_board/card_board_controller.h"
#include "games/common/round/tick_table.h"
#include "games/lucky_card_12/model/lucky12_board_models.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "helper/network/json_map.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace vg {

class Lucky12BetViewModel;

// The model of one Lucky 12 visit: the shared card board with this game's tables, the wheel
// hooks, the real-time round and the controller's own bet submitter. The registry holds one
// for the run; the lobby makes a fresh one for every visit.
class Lucky12Controller : public CardBoardController {
    Q_OBJECT
public:
    static const QString tickEvent; // "mirunjocker12"

    explicit Lucky12Controller(QObject* parent = nullptr);

    // Wheel hooks; empty until a page or a wheel attaches.
    const StartHook& lucky12StartWheel() const { return m_firstStartHook; }
    const StopHook& lucky12StopWheel() const { return m_firstStopHook; }
    const StartHook& lucky12secondStartWheel() const { return m_secondStartHook; }
    const StopHook& lucky12secondStopWheel() const { return m_secondStopHook; }
    void setLucky12StartWheel(StartHook hook) { m_firstStartHook = std::move(hook); }
    void setLucky12StopWheel(StopHook hook) { m_firstStopHook = std::move(hook); }
    void setLucky12secondStartWheel(StartHook hook) { m_secondStartHook = std::move(hook); }
    void setLucky12secondStopWheel(StopHook hook) { m_secondStopHook = std::move(hook); }

    Lucky12ResultViewModel* resultViewModel() const { return m_resultViewModel; }
    void setResultViewModel(Lucky12ResultViewModel* viewModel);

    const QList<lucky12::LuckyCoinModel>& chips() const { return m_chips; }
    const QList<lucky12::GridAllModel>& cards() const { return m_cards; }
    const QStringList& rankImages() const { return m_rankImages; }
    const QStringList& suitImages() const { return m_suitImages; }
    const QList<lucky12::RowBetItem>& rowItems() const { return m_rowItems; }
    const QList<lucky12::AllItem>& columnItems() const { return m_columnItems; }
    const QList<lucky12::JackpotModel>& jackpots() const { return m_jackpots; }
    // The badge of a multiplier; none for 1 and every value outside 2 to 10.
    std::optional<QString> getJackpotForIndex(int multiplier) const;

    Lucky12BetViewModel* betViewModel() const { return m_betViewModel; }

    // Leaving the game: stop the audio, post the game status "0", close the connection, drop
    // the unsent bets (no refund) and reset.
    void disConnectToServer(PageContext page);
    // Back to the start values, connection closed.
    void resetWheel();

private:
    void buildTickTable();

    QPointer<Lucky12ResultViewModel> m_resultViewModel;
    QList<lucky12::LuckyCoinModel> m_chips;
    QList<lucky12::GridAllModel> m_cards;
    QStringList m_rankImages;
    QStringList m_suitImages;
    Lucky12BetViewModel* m_betViewModel;
    QList<lucky12::RowBetItem> m_rowItems;
    QList<lucky12::AllItem> m_columnItems;
    QList<lucky12::JackpotModel> m_jackpots;
};

} // namespace vg
