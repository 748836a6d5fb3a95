#include "common/wheel_stage.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/widgets/lucky16_wheels.h"

#include <QTest>

#include <memory>

using namespace vg;
using test::sameAngle;

namespace {

int stops(const QStringList& log) {
    int n = 0;
    for (const QString& line : log)
        n += line.startsWith("stop ");
    return n;
}

double painted(WheelWidget& wheel) {
    wheel.grab();
    return wheel.paintedRotation();
}

} // namespace

// The two sixteen-segment wheels in virtual time: the first turns counter-clockwise, the
// second clockwise; every start begins at the drawn orientation; a stop at rest only records
// its index; the first takes its index at once and runs its middle turn 0.9 s later, the
// second takes its index 1 s later; only the second plays the spin music.
class TestLucky16Wheels : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WheelStage<Lucky16Controller>> m_stage;
    std::unique_ptr<Lucky16WheelFirst> first;
    std::unique_ptr<Lucky16SecondWheel> second;

    Lucky16Controller* c() const { return m_stage->controller.get(); }
    void advance(qint64 ms) { m_stage->advance(ms); }
    QStringList played() const { return m_stage->audio.played; }

private slots:
    void init() {
        m_stage = std::make_unique<test::WheelStage<Lucky16Controller>>(1920, 1080);
        first = std::make_unique<Lucky16WheelFirst>(c(), 0.21 * screenWidth);
        second = std::make_unique<Lucky16SecondWheel>(c(), 0.15 * screenWidth);
    }
    void cleanup() {
        first.reset();
        second.reset();
        m_stage.reset();
    }

    // Made, each wheel's hooks are on the controller at once, without a frame; their images
    // and sixteen segments.
    void hooksAndLooks() {
        QVERIFY(first->ownsHooksOf(c()));
        QVERIFY(second->ownsHooksOf(c()));
        QCOMPARE(first->machine().segmentCount(), 16);
        QCOMPARE(second->machine().segmentCount(), 16);
        QCOMPARE(first->look().image, QString("assets/lucky_16/l_16_first_wheel.png"));
        QCOMPARE(second->look().image, QString("assets/lucky_16/l_16_second_wheel.png"));
        QVERIFY(first->hasImage() && second->hasImage());
        QVERIFY(!first->machine().isSpinning());
        QCOMPARE(painted(*first), 0.0);
        // A wheel of a later page takes the hooks over; the one it replaced leaves them be.
        auto later = std::make_unique<Lucky16WheelFirst>(c(), 100);
        QVERIFY(later->ownsHooksOf(c()) && !first->ownsHooksOf(c()));
        first.reset();
        QVERIFY(later->ownsHooksOf(c()));
    }

    // A quarter of the start turn: the first wheel has turned a quarter counter-clockwise
    // (270° clockwise), the second a quarter clockwise.
    void directions() {
        c()->firstStart();
        c()->secondStart();
        advance(225);
        QVERIFY(sameAngle(painted(*first), 270));
        QVERIFY(sameAngle(painted(*second), 90));
        QCOMPARE(played(), QStringList{"assets/sound/musicOne.mp3"});
    }

    // Where a stop at each index rests: index × 22.5° clockwise from the drawn orientation,
    // after the loop, the middle and the finish turn.
    void restsOnTheIndex_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("0: straight to the finish") << 0;
        QTest::newRow("8: half a turn") << 8;
        QTest::newRow("15") << 15;
    }
    void restsOnTheIndex() {
        QFETCH(int, index);
        c()->firstStart();
        c()->secondStart();
        advance(300);
        c()->firstStop(index);
        c()->secondStop(index);
        QVERIFY(first->machine().resultReceived()); // at once
        QVERIFY(!second->machine().resultReceived());
        advance(999);
        QVERIFY(!second->machine().resultReceived());
        advance(1);
        QVERIFY(second->machine().resultReceived());
        // The first wheel left its loop when the turn running at the stop ended (at 900 ms).
        QCOMPARE(first->machine().phase() >= WheelStateMachine::Middle, true);
        if (index == 0)
            QCOMPARE(first->machine().phase(), int(WheelStateMachine::Finish));
        advance(6000);
        QCOMPARE(first->machine().phase(), int(WheelStateMachine::Finish));
        QVERIFY(!first->machine().isAnimating() && !second->machine().isAnimating());
        QVERIFY(sameAngle(painted(*first), index * 22.5));
        QVERIFY(sameAngle(painted(*second), index * 22.5));
    }

    // A start in the finish turn begins again at the drawn orientation and loops.
    void startDuringTheFinishStartsOver() {
        c()->firstStart();
        c()->firstStop(8);
        advance(900 + 450 + 100); // in the finish
        QCOMPARE(first->machine().phase(), int(WheelStateMachine::Finish));
        QVERIFY(first->machine().baseAngle() > 3.0);
        c()->firstStart();
        QCOMPARE(first->machine().phase(), int(WheelStateMachine::StartLoop));
        QCOMPARE(first->machine().baseAngle(), 0.0);
        QVERIFY(!first->machine().resultReceived());
        advance(5000);
        QCOMPARE(first->machine().phase(), int(WheelStateMachine::StartLoop)); // loops, no stop
        QVERIFY(first->machine().isAnimating());
    }

    // A stop at rest records its index and moves nothing; the next start forgets it.
    void stopAtRestOnlyRecords() {
        c()->firstStop(5);
        c()->secondStop(5);
        advance(3000);
        QVERIFY(!first->machine().isSpinning() && !second->machine().isSpinning());
        QVERIFY(!first->machine().isAnimating() && !second->machine().isAnimating());
        QVERIFY(first->machine().resultReceived() && second->machine().resultReceived());
        QCOMPARE(painted(*first), 0.0);
        QCOMPARE(painted(*second), 0.0);
        QVERIFY(played().isEmpty());
        c()->firstStart();
        QVERIFY(!first->machine().resultReceived());
        advance(4000);
        QCOMPARE(first->machine().phase(), int(WheelStateMachine::StartLoop));
    }

    // A stop whose delayed steps meet a new spin leaves that spin alone.
    void aStopDoesNotReachTheNextSpin() {
        c()->firstStart();
        c()->secondStart();
        c()->firstStop(3);
        c()->secondStop(3);
        advance(500);
        c()->firstStart();
        c()->secondStart();
        advance(3000);
        QCOMPARE(first->machine().phase(), int(WheelStateMachine::StartLoop));
        QCOMPARE(second->machine().phase(), int(WheelStateMachine::StartLoop));
        QVERIFY(!second->machine().resultReceived());
    }

    // The second wheel's music stops when its finish ends, the first still turning.
    void musicFromTheSecondWheelOnly() {
        c()->firstStart();
        QVERIFY(played().isEmpty());
        c()->secondStart();
        QCOMPARE(played(), QStringList{"assets/sound/musicOne.mp3"});
        c()->secondStop(2);
        const int stopsBefore = stops(m_stage->audio.log);
        advance(1000 + 900 + 900 + 1800 + 10);
        QVERIFY(!second->machine().isAnimating());
        QVERIFY(first->machine().isAnimating());
        QCOMPARE(stops(m_stage->audio.log), stopsBefore + 1);
        QCOMPARE(played().size(), 1);
    }

    // A wheel taken down in the middle of its delays is not touched by them: the hooks then do
    // nothing.
    void aWheelThatIsGoneIsNeverTouched() {
        c()->firstStart();
        c()->secondStart();
        c()->firstStop(4);
        c()->secondStop(4);
        first.reset();
        second.reset();
        advance(5000);
        c()->firstStart();
        c()->secondStop(1);
        advance(2000);
    }
};

QTEST_MAIN(TestLucky16Wheels)
#include "test_lucky16_wheels.moc"
