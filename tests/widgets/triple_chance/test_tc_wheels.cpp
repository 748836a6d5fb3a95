#include "common/wheel_stage.h"
#include "framework/async.h"
#include "framework/registry.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/widgets/triple_chance_wheels.h"

#include <QTest>

#include <memory>

using namespace vg;
using test::sameAngle;
using Ring = TripleChanceWheel::Ring;

namespace {

std::unique_ptr<TripleChanceWheel> makeWheel(Ring ring, TripleChanceController* c, int index) {
    const double sides[] = {0.27, 0.2, 0.15};
    return std::make_unique<TripleChanceWheel>(ring, c, sides[int(ring) - 1] * screenWidth, index);
}

test::WheelHooks hooksOf(const TripleChanceController& c, Ring ring) {
    switch (ring) {
    case Ring::First:
        return {c.firstStartWheel(), c.firstStopWheel()};
    case Ring::Second:
        return {c.secondStartWheel(), c.secondStopWheel()};
    case Ring::Third:
        break;
    }
    return {c.thirdStartWheel(), c.thirdStopWheel()};
}

// The painted turn, in degrees, at this moment of virtual time.
double painted(TripleChanceWheel& wheel) {
    wheel.grab();
    return wheel.paintedRotation();
}

} // namespace

Q_DECLARE_METATYPE(Ring)

// The three digit wheels in virtual time: ten segments, 900 / 900 / 1800 ms, at rest 100 ms
// after creation, a start that always starts over, and the spin music from the middle ring only.
class TestTcWheels : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WheelStage<TripleChanceController>> m_stage;

    TripleChanceController* controller() const { return m_stage->controller.get(); }
    void advance(qint64 ms) { m_stage->advance(ms); }

private slots:
    void init() { m_stage = std::make_unique<test::WheelStage<TripleChanceController>>(1920, 1080); }
    void cleanup() { m_stage.reset(); }

    void rings_data() {
        QTest::addColumn<Ring>("ring");
        QTest::newRow("outer") << Ring::First;
        QTest::newRow("middle") << Ring::Second;
        QTest::newRow("inner") << Ring::Third;
    }

    void eachRingDrawsItsOwnDigitImage_data() { rings_data(); }
    void eachRingDrawsItsOwnDigitImage() {
        QFETCH(Ring, ring);
        auto wheel = makeWheel(ring, controller(), 0);
        const QString images[] = {"assets/triple_chance/first_wheel.png",
                                  "assets/triple_chance/second_wheel.png",
                                  "assets/triple_chance/third_wheel.png"};
        QCOMPARE(wheel->look().image, images[int(ring) - 1]);
        QCOMPARE(wheel->machine().segmentCount(), 10);
        QVERIFY(wheel->hasImage());
    }

    // The operations are set after the first frame, on this ring's pair only.
    void operationsAttachAfterTheFirstFrame_data() { rings_data(); }
    void operationsAttachAfterTheFirstFrame() {
        QFETCH(Ring, ring);
        auto wheel = makeWheel(ring, controller(), 0);
        QVERIFY(!wheel->ownsHooksOf(controller()));
        advance(0);
        QVERIFY(wheel->ownsHooksOf(controller()));
        for (Ring other : {Ring::First, Ring::Second, Ring::Third})
            if (other != ring)
                QVERIFY(!hooksOf(*controller(), other).start.target<TripleChanceWheel::StartHook>());
    }

    // Made while the controller records index 4, a wheel rests at 4/10 of a turn 100 ms later,
    // without turning or sound.
    void restsOnTheRecordedIndex_data() { rings_data(); }
    void restsOnTheRecordedIndex() {
        QFETCH(Ring, ring);
        auto wheel = makeWheel(ring, controller(), 4);
        advance(99);
        QCOMPARE(painted(*wheel), 0.0);
        advance(1);
        QVERIFY(sameAngle(painted(*wheel), 144.0));
        QVERIFY(!wheel->machine().isSpinning());
        QVERIFY(m_stage->audio.played.isEmpty());
    }

    // A stop reaching an idle wheel runs start, middle and finish in one go and rests on the
    // index: the start turn takes 900 ms, the middle index / 10 of 900 ms, the finish 1800 ms.
    void stopOnAnIdleWheel_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("index 0: the middle lasts no time") << 0;
        QTest::newRow("index 3") << 3;
        QTest::newRow("index 9: the middle runs to 0.9") << 9;
    }
    void stopOnAnIdleWheel() {
        QFETCH(int, index);
        auto wheel = makeWheel(Ring::First, controller(), 0);
        advance(0);
        QVERIFY(controller()->firstStop(index));
        QVERIFY(wheel->machine().isSpinning());
        advance(899);
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::StartLoop));
        advance(1);
        QVERIFY(wheel->machine().resultReceived()); // accepted at 800 ms
        const int middle = (index * 900 + 9) / 10;
        advance(middle);
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::Finish));
        advance(1799);
        QVERIFY(wheel->machine().isSpinning());
        advance(1);
        QVERIFY(!wheel->machine().isSpinning());
        QVERIFY(sameAngle(painted(*wheel), index * 36.0));
        QVERIFY(!wheel->framesRunning());
    }

    // A stop while spinning is accepted 300 ms later; the turn under way completes first.
    void stopWhileSpinning() {
        auto wheel = makeWheel(Ring::Third, controller(), 0);
        advance(0);
        controller()->thirdStart();
        advance(500);
        controller()->thirdStop(5);
        advance(299);
        QVERIFY(!wheel->machine().resultReceived());
        advance(1);
        QVERIFY(wheel->machine().resultReceived());
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::StartLoop));
        advance(100); // the start turn ends at 900 ms
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::Middle));
        advance(450 + 1800);
        QVERIFY(!wheel->machine().isSpinning());
        QVERIFY(sameAngle(painted(*wheel), 180.0));
    }

    // A second start resets the turn but keeps the rest angle, and forgets an accepted index;
    // the middle ring plays the music again.
    void restartKeepsTheAngle() {
        auto wheel = makeWheel(Ring::Second, controller(), 2);
        advance(100);
        QVERIFY(sameAngle(painted(*wheel), 72.0));
        advance(0);
        controller()->secondStart();
        controller()->secondStop(6);
        advance(600);
        QVERIFY(wheel->machine().resultReceived());
        QVERIFY(sameAngle(painted(*wheel), 72.0 + 240.0));
        controller()->secondStart();
        QVERIFY(!wheel->machine().resultReceived());
        QVERIFY(sameAngle(painted(*wheel), 72.0));
        QCOMPARE(m_stage->audio.played.size(), 2);
        advance(8000);
        QVERIFY(wheel->machine().isSpinning()); // loops until told where to stop
    }

    // At the switch from middle to finish the drawn turn jumps back by the previous rest angle:
    // from (previous + middle share) to the target's own angle, and the finish ends there.
    void jumpsBackWhenTheFinishBegins() {
        auto wheel = makeWheel(Ring::First, controller(), 7);
        advance(100);
        QVERIFY(sameAngle(painted(*wheel), 252.0));
        controller()->firstStart();
        controller()->firstStop(5);
        advance(900); // start turn done, middle begins
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::Middle));
        advance(449);
        const double beforeSwitch = painted(*wheel);
        QVERIFY(sameAngle(beforeSwitch, 252.0 + 0.499 * 360.0, 0.5));
        advance(1);
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::Finish));
        QVERIFY(sameAngle(painted(*wheel), 180.0, 0.5));
        advance(1800);
        QVERIFY(sameAngle(painted(*wheel), 180.0));
    }

    // Only the middle ring starts the music, and not while the first load shows the loading
    // view; every ring stops the shared audio when its finish completes.
    void spinMusic_data() {
        QTest::addColumn<Ring>("ring");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("plays");
        QTest::newRow("outer") << Ring::First << false << false;
        QTest::newRow("middle") << Ring::Second << false << true;
        QTest::newRow("middle while loading") << Ring::Second << true << false;
        QTest::newRow("inner") << Ring::Third << false << false;
    }
    void spinMusic() {
        QFETCH(Ring, ring);
        QFETCH(bool, loading);
        QFETCH(bool, plays);
        TripleChanceResultViewModel results;
        if (loading) // a first load through a page already gone: the flag stays set
            detach(results.tripleChanceResultApi(PageContext(), QString(), 0, true));
        QCOMPARE(results.isLoading(), loading);
        controller()->setResultViewModel(&results);
        auto wheel = makeWheel(ring, controller(), 0);
        advance(0);
        hooksOf(*controller(), ring).stop(1);
        QCoreApplication::processEvents();
        QCOMPARE(m_stage->audio.played, plays ? QStringList{TripleChanceWheel::spinMusic} : QStringList{});
        m_stage->audio.log.clear();
        advance(900 + 90 + 1800);
        QCoreApplication::processEvents();
        QVERIFY(!wheel->machine().isSpinning());
        QVERIFY(m_stage->audio.log.filter("stop").size() > 0);
        wheel.reset();
        controller()->setResultViewModel(nullptr);
    }

    // A wheel taken down keeps its operations on the controller, and they do nothing: neither
    // through the controller nor through copies made before.
    void takenDownWheelIsNotTouched_data() { rings_data(); }
    void takenDownWheelIsNotTouched() {
        QFETCH(Ring, ring);
        auto wheel = makeWheel(ring, controller(), 0);
        advance(0);
        const test::WheelHooks copied = hooksOf(*controller(), ring);
        wheel->dispose();
        copied.start();
        QVERIFY(!wheel->machine().isSpinning());
        copied.stop(3);
        advance(5000);
        QVERIFY(!wheel->machine().isSpinning());
        wheel.reset();
        copied.start();
        copied.stop(4);
        hooksOf(*controller(), ring).start();
        advance(5000);
    }

    // The controller's reset leaves do-nothing operations in the wheels' place.
    void resetDetachesTheWheels() {
        auto first = makeWheel(Ring::First, controller(), 0);
        auto second = makeWheel(Ring::Second, controller(), 0);
        advance(0);
        controller()->resetWheel();
        QVERIFY(!first->ownsHooksOf(controller()) && !second->ownsHooksOf(controller()));
        controller()->firstStart();
        controller()->secondStart();
        QVERIFY(!first->machine().isSpinning() && !second->machine().isSpinning());
    }
};

QTEST_MAIN(TestTcWheels)
#include "test_tc_wheels.moc"
