#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/common/wheel/wheel_state_machine.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace vg;
using std::chrono::milliseconds;

Q_DECLARE_METATYPE(vg::WheelConfig)

namespace {

WheelConfig configNamed(const QString& name) {
    if (name == "rank")
        return WheelConfig::rankWheel();
    if (name == "suit")
        return WheelConfig::suitWheel();
    // A ten-segment wheel that starts over on every start and rests 100 ms after creation.
    WheelConfig c;
    c.segmentCount = 10;
    c.restDelay = milliseconds(100);
    c.stopWhileRestingDelay = milliseconds(800);
    c.startRule = WheelConfig::StartRule::Restart;
    return c;
}

// Angles compared on the circle: 359.9999 and 0 are the same rest.
bool sameAngle(double a, double b, double tolerance = 1e-6) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= tolerance;
}

struct Counts {
    int changed = 0;
    int started = 0;
    int finished = 0;
};

} // namespace

class TestWheelStateMachine : public QObject {
    Q_OBJECT

    ManualScheduler* m_scheduler = nullptr;
    std::unique_ptr<WheelStateMachine> m_wheel;
    Counts m_counts;

    WheelStateMachine& make(const WheelConfig& config) {
        m_wheel = std::make_unique<WheelStateMachine>(config);
        m_counts = {};
        m_wheel->setListener({[this] { ++m_counts.changed; }, [this] { ++m_counts.started; },
                              [this] { ++m_counts.finished; }});
        return *m_wheel;
    }
    void advance(qint64 ms) { m_scheduler->advance(milliseconds(ms)); }

private slots:
    void init() {
        m_scheduler = new ManualScheduler;
        Environment e;
        e.scheduler = m_scheduler;
        installEnvironment(e);
    }
    void cleanup() {
        m_wheel.reset();
        installEnvironment({});
        delete m_scheduler;
        m_scheduler = nullptr;
    }

    void restAngle_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("segments");
        QTest::addColumn<double>("degrees");
        QTest::newRow("0 of 12") << 0 << 12 << 0.0;
        QTest::newRow("3 of 12") << 3 << 12 << 90.0;
        QTest::newRow("11 of 12") << 11 << 12 << 330.0;
        QTest::newRow("9 of 10") << 9 << 10 << 324.0;
        QTest::newRow("8 of 16") << 8 << 16 << 180.0;
        QTest::newRow("12 of 12 is no segment") << 12 << 12 << 0.0;
        QTest::newRow("-1 is no segment") << -1 << 12 << 0.0;
        QTest::newRow("no segments") << 0 << 0 << 0.0;
    }
    void restAngle() {
        QFETCH(int, index);
        QFETCH(int, segments);
        QFETCH(double, degrees);
        QCOMPARE(wheelRestAngleDegrees(index, segments), degrees);
        QCOMPARE(wheelRestAngleRadians(index, segments), degrees * M_PI / 180.0);
    }

    // A stop on a spinning wheel: accepted 300 ms later, the current start turn completes, the
    // middle turn runs to the index's share, then the 1.8 s finish turn rests on the index.
    void landsOnIndexWhenStoppedWhileSpinning_data() {
        QTest::addColumn<QString>("wheel");
        QTest::addColumn<int>("index");
        for (const char* w : {"rank", "suit"})
            for (int i : {0, 1, 3, 11})
                QTest::addRow("%s %d", w, i) << QString::fromLatin1(w) << i;
        QTest::newRow("ten 9") << "ten" << 9;
    }
    void landsOnIndexWhenStoppedWhileSpinning() {
        QFETCH(QString, wheel);
        QFETCH(int, index);
        WheelStateMachine& w = make(configNamed(wheel));
        const int n = w.segmentCount();
        w.startWheel();
        advance(100);
        w.stopWheel(index);
        advance(299);
        QVERIFY(!w.resultReceived());
        advance(1);
        QVERIFY(w.resultReceived());
        QCOMPARE(w.targetIndex(), index);
        QCOMPARE(w.phase(), int(WheelStateMachine::StartLoop));

        advance(500); // 900: the start turn completes; index 0 needs no middle turn at all
        QCOMPARE(w.phase(), int(index == 0 ? WheelStateMachine::Finish : WheelStateMachine::Middle));
        const qint64 middle = qint64(std::ceil(index * 900.0 / n));
        advance(middle); // the middle turn reaches the index's share
        QCOMPARE(w.phase(), int(WheelStateMachine::Finish));
        QVERIFY(w.isSpinning());
        advance(1799);
        QVERIFY(w.isSpinning());
        advance(1);
        QVERIFY(!w.isSpinning());
        QVERIFY(!w.isAnimating());
        QCOMPARE(w.phase(), int(WheelStateMachine::Finish));
        QVERIFY2(sameAngle(w.rotationDegrees(), wheelRestAngleDegrees(index, n)),
                 qPrintable(QString::number(w.rotationDegrees())));
        QCOMPARE(m_counts.started, 1);
        QCOMPARE(m_counts.finished, 1);
        QCOMPARE(m_scheduler->pending(), 0);
    }

    // A stop at rest starts the wheel at once and accepts the index after the wheel's delay.
    void stopAtRestStartsThenAccepts_data() {
        QTest::addColumn<QString>("wheel");
        QTest::addColumn<int>("acceptMs");
        QTest::newRow("rank: 600 ms") << "rank" << 600;
        QTest::newRow("suit: 800 ms") << "suit" << 800;
        QTest::newRow("ten: 800 ms") << "ten" << 800;
    }
    void stopAtRestStartsThenAccepts() {
        QFETCH(QString, wheel);
        QFETCH(int, acceptMs);
        WheelStateMachine& w = make(configNamed(wheel));
        w.stopWheel(3);
        QVERIFY(w.isSpinning());
        QCOMPARE(m_counts.started, 1);
        advance(acceptMs - 1);
        QVERIFY(!w.resultReceived());
        advance(1);
        QVERIFY(w.resultReceived());
        // Accepted before the first start turn ends: start, middle and finish in one go.
        const qint64 middle = qint64(std::ceil(3 * 900.0 / w.segmentCount()));
        advance(900 - acceptMs + middle + 1800 - 1);
        QVERIFY(w.isSpinning());
        advance(1);
        QVERIFY(!w.isSpinning());
        QVERIFY(sameAngle(w.rotationDegrees(), wheelRestAngleDegrees(3, w.segmentCount())));
    }

    // The drawn turn at sampled moments: the start loop adds v × 360° to the old rest angle,
    // the switch to the finish jumps to the target's angle, the finish turn ends there.
    void rotationSampled_data() {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<int>("phase");
        // Resting on 3 (90°) from the previous spin; started at 0, stop(1) at 0, accepted at 300.
        QTest::newRow("start") << qint64(0) << 90.0 << 0;
        QTest::newRow("quarter of the start turn") << qint64(225) << 180.0 << 0;
        QTest::newRow("half of the start turn") << qint64(450) << 270.0 << 0;
        QTest::newRow("middle begins") << qint64(900) << 90.0 << 1;
        QTest::newRow("middle half way to 1/12") << qint64(937) << 90.0 + 37 * 0.4 << 1;
        QTest::newRow("finish begins at 1/12") << qint64(975) << 30.0 << 2;
        QTest::newRow("finish half way") << qint64(975 + 900) << 210.0 << 2;
        QTest::newRow("at rest") << qint64(975 + 1800) << 30.0 << 2;
        QTest::newRow("still at rest") << qint64(10000) << 30.0 << 2;
    }
    void rotationSampled() {
        QFETCH(qint64, at);
        QFETCH(double, degrees);
        QFETCH(int, phase);
        WheelStateMachine& w = make(WheelConfig::rankWheel());
        w.stopWheel(3);
        advance(5000);
        QVERIFY(!w.isSpinning());
        QVERIFY(sameAngle(w.rotationDegrees(), 90.0));

        w.startWheel();
        w.stopWheel(1);
        advance(at);
        QCOMPARE(w.phase(), phase);
        QVERIFY2(sameAngle(w.rotationDegrees(), degrees, 1e-3),
                 qPrintable(QString::number(w.rotationDegrees())));
    }

    void startLoopsUntilAStopIsAccepted() {
        WheelStateMachine& w = make(WheelConfig::rankWheel());
        w.startWheel();
        advance(900 * 7 + 450);
        QVERIFY(w.isSpinning());
        QCOMPARE(w.phase(), int(WheelStateMachine::StartLoop));
        QCOMPARE(w.phaseValue(), 0.5);
        QCOMPARE(m_counts.started, 1);
        w.stopWheel(2);
        advance(300 + 150 + 150 + 1800);
        QVERIFY(!w.isSpinning());
        QVERIFY(sameAngle(w.rotationDegrees(), 60.0));
    }

    // Index 0: the middle turn ends at once and the finish turn rests on angle 0.
    void indexZeroGoesStraightToTheFinish() {
        WheelStateMachine& w = make(WheelConfig::suitWheel());
        w.startWheel();
        w.stopWheel(0);
        advance(900);
        QCOMPARE(w.phase(), int(WheelStateMachine::Finish));
        QCOMPARE(w.baseAngle(), 0.0);
        advance(1800);
        QVERIFY(!w.isSpinning());
        QVERIFY(sameAngle(w.rotationDegrees(), 0.0));
    }

    // The first (rank) wheel ignores a start while it turns; the second starts over and forgets
    // an index already accepted.
    void startWhileSpinning_data() {
        QTest::addColumn<QString>("wheel");
        QTest::addColumn<int>("startAt");
        QTest::addColumn<bool>("restarts");
        QTest::newRow("rank in the start loop") << "rank" << 500 << false;
        QTest::newRow("rank in the middle") << "rank" << 950 << false;
        QTest::newRow("rank in the finish") << "rank" << 2000 << false;
        QTest::newRow("suit in the start loop") << "suit" << 500 << true;
        QTest::newRow("suit in the middle") << "suit" << 950 << true;
        QTest::newRow("suit in the finish") << "suit" << 2000 << true;
    }
    void startWhileSpinning() {
        QFETCH(QString, wheel);
        QFETCH(int, startAt);
        QFETCH(bool, restarts);
        WheelStateMachine& w = make(configNamed(wheel));
        w.startWheel();
        w.stopWheel(6); // accepted at 300; middle 900..1350; finish to 3150
        advance(startAt);
        const int phaseBefore = w.phase();
        const double valueBefore = w.phaseValue();
        w.startWheel();
        if (restarts) {
            QCOMPARE(m_counts.started, 2);
            QCOMPARE(w.phase(), int(WheelStateMachine::StartLoop));
            QCOMPARE(w.phaseValue(), 0.0);
            QVERIFY(!w.resultReceived());
            advance(10000); // nothing stops it but a new stop
            QVERIFY(w.isSpinning());
            QCOMPARE(w.phase(), int(WheelStateMachine::StartLoop));
            w.stopWheel(6);
            advance(5000);
        } else {
            QCOMPARE(m_counts.started, 1);
            QCOMPARE(w.phase(), phaseBefore);
            QCOMPARE(w.phaseValue(), valueBefore);
            QVERIFY(w.resultReceived());
            advance(3150 - startAt);
        }
        QVERIFY(!w.isSpinning());
        QVERIFY(sameAngle(w.rotationDegrees(), 180.0));
    }

    // A start accepted by the rank wheel once its previous spin has come to rest.
    void rankWheelStartsAgainAtRest() {
        WheelStateMachine& w = make(WheelConfig::rankWheel());
        w.stopWheel(1);
        advance(5000);
        w.startWheel();
        QCOMPARE(m_counts.started, 2);
        QVERIFY(w.isSpinning());
        QVERIFY(w.isAnimating());
    }

    // A second stop while the finish turn runs changes nothing in that spin.
    void stopDuringFinishChangesNothing() {
        WheelStateMachine& w = make(WheelConfig::rankWheel());
        w.startWheel();
        w.stopWheel(2);
        advance(900 + 150 + 10); // in the finish
        QCOMPARE(w.phase(), int(WheelStateMachine::Finish));
        w.stopWheel(9);
        advance(5000);
        QVERIFY(!w.isSpinning());
        QVERIFY(sameAngle(w.rotationDegrees(), 60.0));
        QCOMPARE(m_counts.finished, 1);
        QCOMPARE(m_counts.started, 1);
    }

    // A stop repeated while the first is still pending: the later index wins before the start
    // turn ends.
    void secondStopBeforeTheMiddle() {
        WheelStateMachine& w = make(WheelConfig::suitWheel());
        w.startWheel();
        w.stopWheel(2);
        advance(100);
        w.stopWheel(4);
        advance(5000);
        QVERIFY(sameAngle(w.rotationDegrees(), 120.0));
    }

    // Indexes outside the wheel's segments never reach the drawing.
    void refusesIndexOutsideTheSegments_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("12") << 12;
        QTest::newRow("13") << 13;
        QTest::newRow("-1") << -1;
        QTest::newRow("INT_MAX") << std::numeric_limits<int>::max();
        QTest::newRow("INT_MIN") << std::numeric_limits<int>::min();
    }
    void refusesIndexOutsideTheSegments() {
        QFETCH(int, index);
        WheelStateMachine& w = make(WheelConfig::rankWheel());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused stop index"));
        w.stopWheel(index); // at rest: does not start
        QVERIFY(!w.isSpinning());
        w.nhanKetQua(index);
        QVERIFY(!w.resultReceived());

        w.startWheel();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused stop index"));
        w.stopWheel(index); // spinning: keeps looping
        advance(5000);
        QVERIFY(w.isSpinning());
        QCOMPARE(w.phase(), int(WheelStateMachine::StartLoop));
        QCOMPARE(w.targetIndex(), 0);
        QVERIFY(std::isfinite(w.rotationDegrees()));

        WheelStateMachine& r = make(WheelConfig::rankWheel());
        r.restAtAfterDelay(index);
        advance(2000);
        QCOMPARE(r.rotationDegrees(), 0.0);
        QCOMPARE(r.targetIndex(), 0);
    }

    // After creation the wheel rests at 0, then jumps to its resting index without turning.
    void restsOnItsIndexAfterTheDelay_data() {
        QTest::addColumn<QString>("wheel");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("rank 2 after 1 s") << "rank" << 2 << 1000;
        QTest::newRow("suit 3 after 800 ms") << "suit" << 3 << 800;
        QTest::newRow("ten 4 after 100 ms") << "ten" << 4 << 100;
    }
    void restsOnItsIndexAfterTheDelay() {
        QFETCH(QString, wheel);
        QFETCH(int, index);
        QFETCH(int, delayMs);
        WheelStateMachine& w = make(configNamed(wheel));
        w.restAtAfterDelay(index);
        advance(delayMs - 1);
        QCOMPARE(w.rotationDegrees(), 0.0);
        advance(1);
        QVERIFY(sameAngle(w.rotationDegrees(), wheelRestAngleDegrees(index, w.segmentCount())));
        QCOMPARE(w.targetIndex(), index);
        QVERIFY(!w.isSpinning());
        QCOMPARE(m_counts.started, 0);
    }

    // A stop that comes before the resting delay wins: the wheel lands on the stop's index.
    void stopBeforeTheRestingDelayWins() {
        WheelStateMachine& w = make(WheelConfig::rankWheel());
        w.restAtAfterDelay(1);
        w.stopWheel(2); // starts; accepted at 600; the rest jump at 1000 is skipped
        advance(5000);
        QVERIFY(!w.isSpinning());
        QCOMPARE(w.targetIndex(), 2);
        QVERIFY(sameAngle(w.rotationDegrees(), 60.0));
    }

    // Taken down: pending steps do nothing, nothing moves, a stop only stores its index.
    void disposedWheelDoesNothing_data() {
        QTest::addColumn<int>("disposeAt");
        QTest::newRow("start loop, stop pending") << 100;
        QTest::newRow("start loop, stop accepted") << 400;
        QTest::newRow("middle") << 950;
        QTest::newRow("finish") << 2000;
    }
    void disposedWheelDoesNothing() {
        QFETCH(int, disposeAt);
        WheelStateMachine& w = make(WheelConfig::suitWheel());
        w.restAtAfterDelay(3);
        w.startWheel();
        w.stopWheel(6);
        advance(disposeAt);
        w.dispose();
        const double frozen = w.rotationDegrees();
        const Counts before = m_counts;
        advance(10000);
        QCOMPARE(w.rotationDegrees(), frozen);
        QVERIFY(!w.isAnimating());
        w.startWheel();
        w.stopWheel(5);
        advance(10000);
        QCOMPARE(w.targetIndex(), 5);
        QCOMPARE(w.rotationDegrees(), frozen);
        QCOMPARE(m_counts.started, before.started);
        QCOMPARE(m_counts.finished, before.finished);
        QCOMPARE(m_counts.changed, before.changed);
    }

    // Steps still queued when the machine itself is gone are dropped.
    void destroyedMachineLeavesNoStep() {
        WheelStateMachine& w = make(WheelConfig::rankWheel());
        w.restAtAfterDelay(1);
        w.stopWheel(2);
        QVERIFY(m_scheduler->pending() > 0);
        m_wheel.reset();
        advance(10000); // the sanitizer build would catch a step that touched the machine
        QCOMPARE(m_scheduler->pending(), 0);
    }

    // A listener that takes the wheel down while a spin starts stops it there.
    void listenerMayDisposeOnStart() {
        WheelStateMachine& w = make(WheelConfig::suitWheel());
        w.setListener({{}, [&w] { w.dispose(); }, {}});
        w.startWheel();
        QVERIFY(!w.isAnimating());
        advance(5000);
        QCOMPARE(w.rotationDegrees(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestWheelStateMachine)
#include "test_wheel_state_machine.moc"
