/*
 * Runs the shared fault matrix on the Triple Chance page by handing it, as a template argument,
 * the page's paths and ticks and static actions that click the real widgets.
 */
#include "fault_matrix.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/triple_chance_bet_view_model.h"
#include "games/triple_chance/widgets/triple_chance.h"
#include "games/triple_chance/widgets/triple_chance_grids.h"
#include "games/triple_chance/widgets/triple_chance_panels.h"

using namespace vg;

namespace {

struct TripleChanceFaults : test::RoundPageFaults<TripleChance> {
    static constexpr const char* folder = "faults_triple_chance";
    static constexpr const char* game = "triplechance";
    static constexpr const char* betPath = "/api/triple_chance/bet";
    static constexpr const char* resultPath = "/api/triple_chance/result";
    static constexpr const char* claimPath = "/api/triplechance/claim_winning";
    static constexpr const char* queue = "TC";
    static constexpr const char* winNotice = "trChWinNotice";
    static constexpr int tile = 2;
    static constexpr int claimTick = 110;

    static bool holdsBets(Page* p) { return !p->controller()->betList().isEmpty(); }
    // The chip on the single number 7.
    static void placeBet(Page* p) {
        QTest::mouseClick(p->singleGrid(), Qt::LeftButton, {}, p->singleGrid()->cellRect(7).center().toPoint());
    }
    // Waits for the veil to lift before clicking. On a timeout QVERIFY returns from this function
    // only: the failure is recorded, no click is made, and the caller carries on.
    static void send(Page* p) {
        QVERIFY(test::spinUntil([&] { return !p->betButton()->veiled(); }));
        QTest::mouseClick(p->betButton(), Qt::LeftButton);
    }
    static void clear(Page* p) { QTest::mouseClick(p->clearButton(), Qt::LeftButton); }
    // The winning number has to be the cell placeBet clicks, 7, for the bet to win; change both
    // together.
    static QJsonObject winFor(Page*) { return {{"win_number", 7}, {"jackpot", 1}}; }
};

} // namespace

class FaultsTripleChanceTest : public test::FaultMatrix<TripleChanceFaults> {
    Q_OBJECT
};

// The Q_OBJECT class is defined in this .cpp, so its moc output is included below it.
QTEST_MAIN(FaultsTripleChanceTest)
#include "test_faults_triple_chance.moc"
