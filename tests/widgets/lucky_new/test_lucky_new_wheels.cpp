/*
 * Drives the game's two wheels through the hooks on their controller and checks the angle they
 * paint and the music they play. Each test gets a new stage, which holds the controller, the fake
 * audio and the time that advance() moves on. A wheel puts its hooks on the controller only at its
 * first frame, so a test calls advance(0) before it starts or stops one. The angle is read from
 * the last paint, so grab() comes before each paintedRotation().
 */
#include "common/wheel_stage.h"
#include "framework/async.h"
#include "framework/environment.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/widgets/lucky12_wheels.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/lucky_new_wheels.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/settings_store.h"

#include <QTest>

#include <cmath>
#include <memory>

using namespace vg;
using std::chrono::milliseconds;

namespace {

using test::sameAngle;
using Hooks = test::WheelHooks;

// The index is the segment the wheel comes to rest on without a spin. The wheel gets a bare
// controller pointer, so it must go before the stage does.
std::unique_ptr<LuckyNewWheel> makeWheel(bool first, LuckyCardNewController* c, int index) {
    if (first)
        return std::make_unique<LuckyCardWheelFirst>(c, 0.26 * screenWidth, index);
    return std::make_unique<LuckyNewSecondWheel>(c, 0.165 * screenWidth, index);
}

// Reads the controller's pair as it is at this moment: before advance(0) the wheel's own hooks are
// not in it yet.
Hooks hooksOf(const LuckyCardNewController& c, bool first) {
    if (first)
        return {c.lucky12NewStartWheel(), c.lucky12NewStopWheel()};
    return {c.lucky12NewSecondStartWheel(), c.lucky12NewSecondStopWheel()};
}

} // namespace

// This game's two wheels: the shared card-game wheel on this game's controller and hooks.
class TestLuckyNewWheels : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WheelStage<LuckyCardNewController>> m_stage;

    LuckyCardNewController* controller() const { return m_stage->controller.get(); }
    void advance(qint64 ms) { m_stage->advance(ms); }

private slots:
    // A fixed screen keeps the shares in makeWheel the same for each test: 0.26 * 1920 is 499.2
    // px, 0.165 * 1920 is 316.8 px.
    void init() { m_stage = std::make_unique<test::WheelStage<LuckyCardNewController>>(1920, 1080); }
    // Runs after the test body, whose wheels are locals and already gone, so their teardown still
    // finds a living controller.
    void cleanup() { m_stage.reset(); }

    void wheels_data() {
        QTest::addColumn<bool>("first");
        QTest::newRow("first wheel") << true;
        QTest::newRow("second wheel") << false;
    }

    void drawTheTwelveCardImages() {
        LuckyCardWheelFirst rank(controller(), 100, 0);
        LuckyNewSecondWheel suit(controller(), 100, 0);
        QCOMPARE(rank.look().image, QString("assets/lucky_12/12_first_wheel.png"));
        QCOMPARE(suit.look().image, QString("assets/lucky_12/second_wheel.png"));
        QCOMPARE(rank.machine().segmentCount(), 12);
        QCOMPARE(suit.machine().segmentCount(), 12);
        QVERIFY(rank.hasImage() && suit.hasImage());
    }

    // The hooks are this game's, set after the first frame; the controller's operations reach them.
    void hooksAttachAfterTheFirstFrame_data() { wheels_data(); }
    void hooksAttachAfterTheFirstFrame() {
        QFETCH(bool, first);
        auto wheel = makeWheel(first, controller(), 0);
        first ? controller()->firstStart() : controller()->secondStart();
        QVERIFY(!wheel->machine().isSpinning()); // the page's start calls come before the hooks
        advance(0);
        QVERIFY(wheel->ownsHooksOf(controller()));
        first ? controller()->firstStart() : controller()->secondStart();
        QVERIFY(wheel->machine().isSpinning());
        // Twelve segments make 30 degrees each, so index 3 has to end at 3 * 30 = 90.
        first ? controller()->firstStop(3) : controller()->secondStop(3);
        advance(5000);
        QVERIFY(!wheel->machine().isSpinning());
        wheel->grab();
        QVERIFY(sameAngle(wheel->paintedRotation(), 90.0));
    }

    // Rest after 1 s (first) or 800 ms (second) on the index it was made with.
    void restsOnTheControllersIndex_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("first wheel, card index 2") << true << 2 << 1000;
        QTest::newRow("second wheel, colour index 3") << false << 3 << 800;
    }
    void restsOnTheControllersIndex() {
        QFETCH(bool, first);
        QFETCH(int, index);
        QFETCH(int, delayMs);
        auto wheel = makeWheel(first, controller(), index);
        // Stops one millisecond short of the delay, at 999 or 799, to show that the wheel has not
        // turned early; the next millisecond brings index 2 to 60 degrees and index 3 to 90.
        advance(delayMs - 1);
        wheel->grab();
        QCOMPARE(wheel->paintedRotation(), 0.0);
        advance(1);
        wheel->grab();
        QVERIFY(sameAngle(wheel->paintedRotation(), index * 30.0));
        // Coming to rest on the given index is not a spin, so no music may have played.
        QVERIFY(m_stage->audio.played.isEmpty());
    }

    // Both games' wheels given the same index rest at the same angle.
    void restsWhereLucky12Rests_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("index");
        for (int i = 0; i < 3; ++i)
            QTest::addRow("first wheel %d", i) << true << i;
        for (int i = 0; i < 4; ++i)
            QTest::addRow("second wheel %d", i) << false << i;
    }
    void restsWhereLucky12Rests() {
        QFETCH(bool, first);
        QFETCH(int, index);
        // Declared before its wheel, so it is destroyed after it.
        Lucky12Controller lucky12;
        lucky12.initializeWheelCallbacks();
        auto mine = makeWheel(first, controller(), 0);
        std::unique_ptr<Lucky12Wheel> theirs;
        if (first)
            theirs = std::make_unique<Lucky12WheelFirst>(&lucky12, 0.30 * screenWidth, 0);
        else
            theirs = std::make_unique<Lucky12SecondWheel>(&lucky12, 0.18 * screenWidth, 0);
        advance(0);
        // Stopped from rest, and made resting on the index.
        first ? controller()->firstStop(index) : controller()->secondStop(index);
        first ? lucky12.firstStop(index) : lucky12.secondStop(index);
        // Made only after the stop has gone out: it shares the controller with the first wheel and
        // would take over the hooks at its own first frame. The 6000 ms that follow cover both the
        // stop and its rest delay.
        auto madeMine = makeWheel(first, controller(), index);
        advance(6000);
        mine->grab();
        theirs->grab();
        madeMine->grab();
        QVERIFY(sameAngle(mine->paintedRotation(), theirs->paintedRotation()));
        QVERIFY(sameAngle(madeMine->paintedRotation(), theirs->paintedRotation()));
        // Ties the angle to a number as well, since two wheels could agree on a wrong one.
        QVERIFY(sameAngle(mine->paintedRotation(), index * 30.0));
    }

    // A start on the second wheel while it spins starts over and forgets the accepted index;
    // on the first it is ignored.
    void startWhileSpinning_data() { wheels_data(); }
    void startWhileSpinning() {
        QFETCH(bool, first);
        auto wheel = makeWheel(first, controller(), 0);
        advance(0);
        const Hooks hooks = hooksOf(*controller(), first);
        hooks.start();
        hooks.stop(2);
        advance(400); // accepted after 300 ms
        QVERIFY(wheel->machine().resultReceived());
        hooks.start();
        // The flag serves as the expected value: the first wheel keeps its accepted index, the
        // second has dropped it.
        QCOMPARE(wheel->machine().resultReceived(), first);
        advance(8000);
        QCOMPARE(wheel->machine().isSpinning(), !first); // the second loops until told again
    }

    // The second wheel stays silent while the first result load is loading; the first plays.
    void spinMusic_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("plays");
        QTest::newRow("first wheel while loading") << true << true << true;
        QTest::newRow("second wheel") << false << false << true;
        QTest::newRow("second wheel while loading") << false << true << false;
    }
    void spinMusic() {
        QFETCH(bool, first);
        QFETCH(bool, loading);
        QFETCH(bool, plays);
        Lucky12NewResultViewModel results;
        if (loading) // a first load through a page already gone: the flag stays set
            detach(results.lucky12ResultApi(PageContext(), QString(), 0, true));
        QCOMPARE(results.loading(), loading);
        controller()->setResultViewModel(&results);
        auto wheel = makeWheel(first, controller(), 0);
        advance(0);
        hooksOf(*controller(), first).start();
        QCoreApplication::processEvents();
        // Compares the whole list, so a second play of the same music would fail too.
        QCOMPARE(m_stage->audio.played, plays ? QStringList{CardGameWheel::spinMusic} : QStringList{});
        // The controller outlives this body while the results do not: the wheel goes first, then
        // the pointer is cleared while its target still exists.
        wheel.reset();
        controller()->setResultViewModel(nullptr);
    }

    // Taken down, a wheel leaves do-nothing hooks that stay safe to call.
    void teardownLeavesSafeHooks_data() { wheels_data(); }
    void teardownLeavesSafeHooks() {
        QFETCH(bool, first);
        auto wheel = makeWheel(first, controller(), 0);
        advance(0);
        // Taken while the wheel lives, so calling these later reaches hooks whose wheel is gone.
        const Hooks copied = hooksOf(*controller(), first);
        // No time passes between this stop and the wheel's end, so whatever the stop has scheduled
        // is still outstanding.
        wheel->stopWheel(1);
        wheel.reset();
        const Hooks now = hooksOf(*controller(), first);
        QVERIFY(now.start && now.stop);
        // target() gives null when the function holds another type, which shows that the wheel's
        // own hook was replaced and not just left behind.
        QVERIFY(!now.start.target<CardGameWheel::StartHook>());
        now.start();
        now.stop(2);
        copied.start();
        copied.stop(2);
        // Lets delayed work from the stops fall due with no wheel there. Nothing is compared
        // afterwards: the test passes by getting through.
        advance(10000);
    }

    // The leave operation empties the hooks; the wheel's later teardown leaves them alone.
    void leaveOperationDetachesTheWheels() {
        // A local, so its teardown runs at the end of the test, after the hooks have been emptied.
        LuckyCardWheelFirst wheel(controller(), 100, 0);
        advance(0);
        controller()->disConnectToServer(PageContext());
        QVERIFY(!wheel.ownsHooksOf(controller()));
        // Calling an empty hook through the controller must do nothing, neither throw nor reach
        // the wheel.
        controller()->firstStart();
        QVERIFY(!wheel.machine().isSpinning());
    }
};

QTEST_MAIN(TestLuckyNewWheels)
#include "test_lucky_new_wheels.moc"
