#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_bet_view_model.h"
#include "games/spin_to_win/widgets/spin_parts.h"
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "spin_server_faults.h"

#include <memory>

using namespace vg;

namespace {

// An accepted bet list shows no message: REPEAT offers it from the next betting phase on.
const QString kRepeatOffers = QStringLiteral("REPEAT offers the bets sent");

// Spin to Win sends the round's bets by itself at (1, 5) and credits a win at the draw: no
// claim, nothing printed; the draw's follow-up reads the balance. The board keeps its bets until
// the draw begins, whatever the answer.
struct SpinFaults : test::SpinServerFaults<SpinToWin, SpinFaults> {
    static constexpr const char* folder = "faults_spin";
    static constexpr const char* game = "spin";
    static constexpr const char* betPath = "/api/spin/bet";
    static constexpr const char* resultPath = "/api/spin/result";
    static constexpr const char* winNotice = "spinWinToast";
    static constexpr const char* route = "/zivu2Dod";
    static constexpr int roundStart = 40;
    static constexpr int claimTick = 40;
    static constexpr int bettingTick = 30;
    static constexpr bool acceptanceReadsBalance = false;

    static bool holdsBets(Page* p) { return !p->controller()->bets().isEmpty(); }

    // The chip of 5 on the next cell each time, so that each accepted list differs from the last.
    static void placeBet(Page* p) {
        static int cell = 0;
        SpinBetGrid* board = p->board();
        QTest::mouseClick(board, Qt::LeftButton, {}, board->cellRect(cell++ % 10).center().toPoint());
    }
    static void clear(Page* p) { QTest::mouseClick(p->button("CLEAR"), Qt::LeftButton); }
    static QList<test::Tick> sendTicks() { return {{5, 1}}; }
    // The wheel starts at (2, 15); the result is loaded at (2, 13).
    static QList<test::Tick> drawTicks() { return {{15, 2}, {13, 2}}; }
    static QJsonObject winFor(Page* p) {
        return {{"win_number", p->controller()->bets().first().value("game_id").json()}, {"jackpot", 1}};
    }

    static QStringList accepted() { return {kRepeatOffers}; }
    static QStringList lost() { return {SpinBetViewModel::failedText()}; }
    static QStringList mistyped() { return {SpinBetViewModel::refusedText()}; }
    static bool keepsBets(test::Answer) { return true; }

    // Notes each new list that REPEAT is to offer.
    static void watch(Page* p, test::ScreenLog& log) {
        SpinController* c = p->controller();
        auto offered = std::make_shared<QList<JsonMap>>(c->lastBets());
        QObject::connect(c, &Observable::changed, &log, [c, offered, &log] {
            if (c->lastBets() == *offered)
                return;
            *offered = c->lastBets();
            if (!offered->isEmpty())
                log.note(kRepeatOffers);
        });
    }
};

} // namespace

class FaultsSpinTest : public test::FaultMatrix<SpinFaults> {
    Q_OBJECT
};

QTEST_MAIN(FaultsSpinTest)
#include "test_faults_spin.moc"
