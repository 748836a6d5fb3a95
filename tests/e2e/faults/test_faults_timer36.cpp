#include "games/timer_36/board/timer36_board_layout.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_bet_view_model.h"
#include "games/timer_36/widgets/timer36_board.h"
#include "games/timer_36/widgets/timer36_image_button.h"
#include "games/timer_36/widgets/timer36_view.h"
#include "spin_server_faults.h"

using namespace vg;

namespace {

const QString kAccepted = QStringLiteral("assets/timer_36/bet_accepted.png");

// Timer 36 sends the round's bets by itself at (1, 8) and credits a win at the draw: no claim,
// nothing printed. A bet that did not go through leaves the board, its chips back on the balance
// that the server's then replaces.
struct Timer36Faults : test::SpinServerFaults<Timer36View, Timer36Faults> {
    static constexpr const char* folder = "faults_timer36";
    static constexpr const char* game = "timer36";
    static constexpr const char* betPath = "/api/timer_36_bet";
    static constexpr const char* resultPath = "/api/timer_36_last_result";
    static constexpr const char* winNotice = nullptr;
    static constexpr const char* route = "/game36View";
    static constexpr int roundStart = 60;
    static constexpr int claimTick = 60;
    static constexpr int bettingTick = 45;
    static constexpr int number = 17;

    static bool holdsBets(Page* p) { return !p->controller()->bets().isEmpty(); }

    static void tap(Page* p, const timer36::BoardTarget* target) {
        QVERIFY(target);
        Timer36Board* board = p->board();
        QTest::mouseClick(board, Qt::LeftButton, {},
                          board->layout().mapToScreen(target->tap.center()).toPoint());
    }
    // The chip of 10 on the number.
    static void placeBet(Page* p) {
        tap(p, p->board()->layout().chip(2));
        tap(p, p->board()->layout().target(number));
    }
    static void clear(Page* p) { QTest::mouseClick(p->button("clear_bet"), Qt::LeftButton); }
    static QList<test::Tick> sendTicks() { return {{10, 1}, {8, 1}}; }
    // The wheel starts a second after (1, 1); the result is loaded at (2, 8).
    static QList<test::Tick> drawTicks() { return {{1, 1}, {15, 2}, {8, 2}}; }
    static QJsonObject winFor(Page*) { return {{"number", number}}; }

    static QStringList betBanners() { return {kAccepted}; }
    static QStringList accepted() { return {kAccepted}; }
    static QStringList lost() { return {Timer36BetViewModel::failedText()}; }
    static QStringList mistyped() { return {Timer36BetViewModel::refusedText()}; }
    static bool keepsBets(test::Answer a) { return a == test::Answer::Accepted; }
};

} // namespace

class FaultsTimer36Test : public test::FaultMatrix<Timer36Faults> {
    Q_OBJECT
};

QTEST_MAIN(FaultsTimer36Test)
#include "test_faults_timer36.moc"
