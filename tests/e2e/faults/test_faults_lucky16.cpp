#include "fault_matrix.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_bet_view_model.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "games/lucky_card_16/widgets/lucky16_panels.h"
#include "games/lucky_card_16/widgets/lucky_card_16.h"

#include <QTemporaryDir>

using namespace vg;

namespace {

struct Lucky16Faults : test::RoundPageFaults<LuckyCard16> {
    static constexpr const char* folder = "faults_lucky16";
    static constexpr const char* game = "lucky16";
    static constexpr const char* realtime = "lucky16";
    static constexpr const char* apiServer = "lucky16";
    static constexpr const char* betPath = "/api/lucky16/bet";
    static constexpr const char* resultPath = "/api/lucky16/result";
    static constexpr const char* claimPath = nullptr; // a win is paid at its ticket check
    static constexpr const char* queue = "L16";
    static constexpr const char* winNotice = nullptr;
    static constexpr const char* route = "/lucky16";
    static constexpr int tile = -1;
    static constexpr int roundStart = 175;
    static constexpr int claimTick = 175;

    static bool loading(Page* p) { return !p->controller(); }
    // Dereferences the controller unchecked, so ask only after loading() has turned false.
    static bool holdsBets(Page* p) { return !p->controller()->betList().isEmpty(); }
    // The first chip on the first card.
    static void placeBet(Page* p) {
        QTest::mouseClick(p->board(), Qt::LeftButton, {}, p->board()->cardRect(0).center().toPoint());
    }
    // PRINT, once the page's 1 s guard has let go.
    static void send(Page* p) {
        // On a timeout QVERIFY records the failure and returns from send() alone: PRINT is not
        // clicked, yet the caller carries on.
        QVERIFY(test::spinUntil([&] { return !p->isBusy(); }));
        QTest::mouseClick(p->button("PRINT"), Qt::LeftButton);
    }
    static void clear(Page* p) { QTest::mouseClick(p->button("CLEAR"), Qt::LeftButton); }
    // Takes the winning number from the first held bet, so the result matches that bet. first()
    // needs a non-empty list, so call this while holdsBets() is true.
    static QJsonObject winFor(Page* p) {
        return {{"win_number", p->controller()->betList().first().value("game_id").json()}, {"jackpot", 1}};
    }
    // An accepted bet shows no message of its own; its PDF copy says where it went.
    static QStringList accepted() { return {"PDF generated successfully, as *"}; }
    static void prepare(Environment& e, StandInServer& server) {
        // Static so the folder outlives this call: a plain local would delete it on return,
        // leaving downloadsFolder pointing at nothing. Later calls in the same process share it.
        static QTemporaryDir home;
        e.lucky16ApiUrl = server.lucky16Url();
        e.realtimeLucky16Url = server.realtimeLucky16Url();
        e.downloadsFolder = home.filePath("Downloads"); // the tickets' PDF copies
    }
};

} // namespace

class FaultsLucky16Test : public test::FaultMatrix<Lucky16Faults> {
    Q_OBJECT
};

QTEST_MAIN(FaultsLucky16Test)
#include "test_faults_lucky16.moc"
