/*
 * Builds the fault tests of the LuckyCardNew page from constants alone; the table adds no
 * functions, so page handling rests on CardGameFaults.
 */
#include "card_game_faults.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"
#include "games/lucky_card_new/widgets/lucky_new_btn.h"

using namespace vg;

namespace {

struct LuckyNewFaults : test::CardGameFaults<LuckyCardNew> {
    static constexpr const char* folder = "faults_lucky_new";
    static constexpr const char* game = "luckycard";
    static constexpr const char* betPath = "/api/luckycard/bet";
    static constexpr const char* resultPath = "/api/luckycard/result";
    static constexpr const char* claimPath = "/api/luckycard/claim_winning";
    static constexpr const char* queue = "LCN";
    static constexpr int tile = 1;
};

} // namespace

// Q_OBJECT sits on this plain class because moc does not support class templates, and its output
// is included below since the class is defined in a .cpp.
class FaultsLuckyNewTest : public test::FaultMatrix<LuckyNewFaults> {
    Q_OBJECT
};

QTEST_MAIN(FaultsLuckyNewTest)
#include "test_faults_lucky_new.moc"
