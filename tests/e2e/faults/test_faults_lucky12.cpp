/*
 * Builds the fault tests of the LuckyCard12 page by handing a table of compile-time settings and
 * one loading check to FaultMatrix as its template argument.
 */
#include "card_game_faults.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_bet_view_model.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"

using namespace vg;

namespace {

struct Lucky12Faults : test::CardGameFaults<LuckyCard12> {
    static constexpr const char* folder = "faults_lucky12";
    static constexpr const char* game = "lucky12";
    static constexpr const char* betPath = "/api/lucky12/bet";
    static constexpr const char* resultPath = "/api/lucky12/result";
    static constexpr const char* claimPath = "/api/claim_winning";
    static constexpr const char* queue = "L12";
    static constexpr int tile = 0;
    // The controller is tested first, so showsLoadingScreen() is asked only once one exists. A
    // page that has its controller still counts as loading while that screen is up.
    static bool loading(Page* p) { return !p->controller() || p->showsLoadingScreen(); }
};

} // namespace

class FaultsLucky12Test : public test::FaultMatrix<Lucky12Faults> {
    Q_OBJECT
};

QTEST_MAIN(FaultsLucky12Test)
#include "test_faults_lucky12.moc"
