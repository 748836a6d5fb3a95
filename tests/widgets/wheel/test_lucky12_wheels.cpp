#include "common/wheel_stage.h"
#include "framework/async.h"
#include "framework/environment.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/card_game_page.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/widgets/lucky12_wheels.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <memory>

using namespace vg;
using std::chrono::milliseconds;

namespace {

using test::sameAngle;
using Hooks = test::WheelHooks;

std::unique_ptr<Lucky12Wheel> makeWheel(bool first, Lucky12Controller* c, int index,
                                        QWidget* parent = nullptr) {
    if (first)
        return std::make_unique<Lucky12WheelFirst>(c, 0.30 * screenWidth, index, parent);
    return std::make_unique<Lucky12SecondWheel>(c, 0.18 * screenWidth, index, parent);
}

Hooks hooksOf(const Lucky12Controller& c, bool first) {
    if (first)
        return {c.lucky12StartWheel(), c.lucky12StopWheel()};
    return {c.lucky12secondStartWheel(), c.lucky12secondStopWheel()};
}

QString screenshotDir() {
    const QString dir = QStringLiteral(VG_BINARY_DIR "/screenshots/lucky12");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TestLucky12Wheels : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WheelStage<Lucky12Controller>> m_stage;

    Lucky12Controller* controller() const { return m_stage->controller.get(); }
    void advance(qint64 ms) { m_stage->advance(ms); }
    int count(const QString& line) const { return int(m_stage->audio.log.count(line)); }
    int stops() const {
        int n = 0;
        for (const QString& l : m_stage->audio.log)
            n += l.startsWith(QLatin1String("stop "));
        return n;
    }

private slots:
    void init() { m_stage = std::make_unique<test::WheelStage<Lucky12Controller>>(1280, 720); }
    void cleanup() { m_stage.reset(); }

    void wheels_data() {
        QTest::addColumn<bool>("first");
        QTest::newRow("first wheel") << true;
        QTest::newRow("second wheel") << false;
    }

    // The wheel sets its own hooks after its first frame, and they drive it.
    void hooksAttachAfterTheFirstFrame_data() { wheels_data(); }
    void hooksAttachAfterTheFirstFrame() {
        QFETCH(bool, first);
        auto wheel = makeWheel(first, controller(), 0);
        QVERIFY(!wheel->ownsHooksOf(controller()));
        advance(0);
        QVERIFY(wheel->ownsHooksOf(controller()));
        hooksOf(*controller(), first).start();
        QVERIFY(wheel->machine().isSpinning());
        hooksOf(*controller(), first).stop(2);
        advance(5000);
        QVERIFY(!wheel->machine().isSpinning());
        QCOMPARE(wheel->machine().targetIndex(), 2);
    }

    // The controller's own operations reach the attached wheels.
    void controllerDrivesTheAttachedWheels() {
        Lucky12WheelFirst rank(controller(), 0.30 * screenWidth, 0);
        Lucky12SecondWheel suit(controller(), 0.18 * screenWidth, 0);
        controller()->firstStart();
        controller()->secondStart();
        QVERIFY(!rank.machine().isSpinning()); // not attached before the first frame
        advance(0);
        controller()->firstStart();
        controller()->secondStart();
        QVERIFY(rank.machine().isSpinning());
        QVERIFY(suit.machine().isSpinning());
        controller()->firstStop(1);
        controller()->secondStop(3);
        advance(5000);
        rank.grab();
        suit.grab();
        QVERIFY(sameAngle(rank.paintedRotation(), 30.0));
        QVERIFY(sameAngle(suit.paintedRotation(), 90.0));
        QCOMPARE(controller()->colorIndex(), 3);
    }

    // After landing at i the painted turn is the rest angle of i.
    void paintsTheRestAngleOfTheResult_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("index");
        for (int i = 0; i < 3; ++i)
            QTest::addRow("first wheel %d", i) << true << i;
        for (int i = 0; i < 4; ++i)
            QTest::addRow("second wheel %d", i) << false << i;
    }
    void paintsTheRestAngleOfTheResult() {
        QFETCH(bool, first);
        QFETCH(int, index);
        auto wheel = makeWheel(first, controller(), 0);
        advance(0);
        hooksOf(*controller(), first).start();
        advance(1234);
        hooksOf(*controller(), first).stop(index);
        advance(5000);
        wheel->grab();
        QVERIFY2(sameAngle(wheel->paintedRotation(), wheelRestAngleDegrees(index, 12)),
                 qPrintable(QString::number(wheel->paintedRotation())));
        QCOMPARE(wheelRestAngleDegrees(index, 12), index * 30.0);
    }

    // A new wheel rests at 0, then on the controller's index without turning.
    void restsOnTheControllersIndex_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delayMs");
        QTest::newRow("first wheel, card index 2, after 1 s") << true << 2 << 1000;
        QTest::newRow("second wheel, colour index 3, after 800 ms") << false << 3 << 800;
        QTest::newRow("an index outside the wheel stays at 0") << true << 40 << 1000;
    }
    void restsOnTheControllersIndex() {
        QFETCH(bool, first);
        QFETCH(int, index);
        QFETCH(int, delayMs);
        auto wheel = makeWheel(first, controller(), index);
        advance(delayMs - 1);
        wheel->grab();
        QCOMPARE(wheel->paintedRotation(), 0.0);
        advance(1);
        wheel->grab();
        QVERIFY(sameAngle(wheel->paintedRotation(), wheelRestAngleDegrees(index, 12)));
        QVERIFY(!wheel->machine().isSpinning());
        QVERIFY(m_stage->audio.played.isEmpty());
    }

    // Taking a wheel down puts do-nothing hooks in place of its own.
    void teardownLeavesDoNothingHooks_data() { wheels_data(); }
    void teardownLeavesDoNothingHooks() {
        QFETCH(bool, first);
        auto wheel = makeWheel(first, controller(), 0);
        advance(0);
        const Hooks copied = hooksOf(*controller(), first); // e.g. held by a call in flight
        wheel->stopWheel(1);                                // a step pending when the wheel goes
        wheel.reset();
        const Hooks now = hooksOf(*controller(), first);
        QVERIFY(now.start && now.stop);
        QVERIFY(!now.start.target<Lucky12Wheel::StartHook>());
        QVERIFY(!now.stop.target<Lucky12Wheel::StopHook>());
        now.start();
        now.stop(2);
        copied.start();
        copied.stop(2);
        advance(10000); // nothing left touches the wheel
    }

    // Teardown by dispose() alone (the widget still exists) also stops the wheel and its hooks.
    void disposedWheelIgnoresItsHooks() {
        Lucky12WheelFirst wheel(controller(), 100, 0);
        advance(0);
        const Hooks hooks = hooksOf(*controller(), true);
        wheel.dispose();
        QVERIFY(!wheel.ownsHooksOf(controller()));
        hooks.start();
        QVERIFY(!wheel.machine().isSpinning());
        hooks.stop(2);
        QCOMPARE(wheel.machine().targetIndex(), 2); // only stored
        advance(5000);
        QVERIFY(!wheel.machine().isSpinning());
    }

    // A page taking its board down for the loading view: the spinning wheels stop at once, their
    // hooks do nothing, the music stops, and the board's widgets go.
    void boardTakenDownWithItsWheels() {
        auto* board = new QWidget;
        QPointer<QWidget> watch(board);
        auto* first = new Lucky12WheelFirst(controller(), 100, 0, board);
        auto* second = new Lucky12SecondWheel(controller(), 60, 0, board);
        advance(0);
        controller()->firstStart();
        controller()->secondStart();
        QVERIFY(first->machine().isSpinning() && second->machine().isSpinning());
        const int stopsBefore = stops();
        takeDownCardGameBoard(board, {first, second});
        QVERIFY(!board);
        QVERIFY(first->isDisposed() && second->isDisposed());
        QVERIFY(!first->ownsHooksOf(controller()) && !second->ownsHooksOf(controller()));
        QVERIFY(stops() > stopsBefore);
        // A stop after the takedown moves nothing (the widgets may already be gone).
        const QPointer<CardGameWheel> firstLeft(first), secondLeft(second);
        controller()->firstStop(2);
        controller()->secondStop(3);
        advance(5000);
        for (const auto& wheel : {firstLeft, secondLeft})
            QVERIFY(!wheel || !wheel->machine().isAnimating());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
    }

    // The hooks a newer wheel set stay when the older wheel goes afterwards.
    void olderWheelLeavesANewerWheelsHooks_data() { wheels_data(); }
    void olderWheelLeavesANewerWheelsHooks() {
        QFETCH(bool, first);
        auto older = makeWheel(first, controller(), 0);
        advance(0);
        auto newer = makeWheel(first, controller(), 0);
        advance(0);
        older.reset();
        QVERIFY(newer->ownsHooksOf(controller()));
        hooksOf(*controller(), first).start();
        QVERIFY(newer->machine().isSpinning());
    }

    // The controller's leave operation replaces the wheel's hooks; the wheel's later teardown
    // leaves the controller's do-nothing hooks alone.
    void leaveOperationDetachesTheWheels() {
        Lucky12WheelFirst wheel(controller(), 100, 0);
        advance(0);
        controller()->resetWheel();
        QVERIFY(!wheel.ownsHooksOf(controller()));
        controller()->firstStart();
        QVERIFY(!wheel.machine().isSpinning());
    }

    // Wheels outliving their controller, and a controller outliving its wheels.
    void controllerGoneBeforeTheWheel() {
        auto wheel = makeWheel(true, controller(), 1);
        advance(0);
        m_stage->controller.reset();
        wheel->startWheel();
        advance(5000);
        wheel.reset();
        m_stage->controller = std::make_unique<Lucky12Controller>();
    }

    // Rebuilt for another controller: the hooks move there after that frame.
    void hooksFollowANewController() {
        Lucky12Controller other;
        other.initializeWheelCallbacks();
        Lucky12SecondWheel wheel(controller(), 100, 0);
        advance(0);
        wheel.setController(&other);
        QVERIFY(!wheel.ownsHooksOf(controller()));
        QVERIFY(!wheel.ownsHooksOf(&other));
        advance(0);
        QVERIFY(wheel.ownsHooksOf(&other));
        controller()->secondStart();
        QVERIFY(!wheel.machine().isSpinning());
        other.secondStart();
        QVERIFY(wheel.machine().isSpinning());
    }

    // Both wheels start the spin music; the second stays silent while the first result load
    // shows its loading screen; finishing and teardown stop the shared audio.
    void spinMusic_data() {
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("plays");
        QTest::newRow("first wheel") << true << false << true;
        QTest::newRow("first wheel while loading") << true << true << true;
        QTest::newRow("second wheel") << false << false << true;
        QTest::newRow("second wheel while loading") << false << true << false;
    }
    void spinMusic() {
        QFETCH(bool, first);
        QFETCH(bool, loading);
        QFETCH(bool, plays);
        Lucky12ResultViewModel results;
        if (loading) // a first load through a page already gone: the loading flag stays set
            detach(results.lucky12ResultApi(PageContext(), QString(), 0, true));
        QCOMPARE(results.loading(), loading);
        controller()->setResultViewModel(&results);
        auto wheel = makeWheel(first, controller(), 0);
        advance(0);
        hooksOf(*controller(), first).start();
        QCoreApplication::processEvents();
        QCOMPARE(m_stage->audio.played, plays ? QStringList{Lucky12Wheel::spinMusic} : QStringList{});
        const int stopsBefore = stops();
        hooksOf(*controller(), first).stop(1);
        advance(5000);
        QCoreApplication::processEvents();
        QCOMPARE(stops(), stopsBefore + 1);
        wheel.reset();
        QCoreApplication::processEvents();
        QCOMPARE(stops(), stopsBefore + 2);
        controller()->setResultViewModel(nullptr);
    }

    // Screenshots of the two wheels as the page stacks them: spinning, then at rest.
    void screenshots() {
        QWidget area;
        area.setAttribute(Qt::WA_StyledBackground);
        area.setStyleSheet(QStringLiteral("background: black"));
        const int side = int(std::ceil(0.30 * screenWidth)) + 20;
        area.resize(side, side);
        Lucky12WheelFirst rank(controller(), 0.30 * screenWidth, 0, &area);
        Lucky12SecondWheel suit(controller(), 0.18 * screenWidth, 0, &area);
        rank.move((side - rank.width()) / 2, (side - rank.height()) / 2);
        suit.move((side - suit.width()) / 2, (side - suit.height()) / 2);
        advance(0);
        controller()->firstStart();
        controller()->secondStart();
        advance(900 + 300);
        controller()->firstStop(2);
        controller()->secondStop(3);
        advance(400);
        const QString dir = screenshotDir();
        QVERIFY(area.grab().save(dir + "/wheels_spinning.png"));
        advance(5000);
        QVERIFY(area.grab().save(dir + "/wheels_at_rest.png"));
        QVERIFY(sameAngle(rank.paintedRotation(), 60.0));
        QVERIFY(sameAngle(suit.paintedRotation(), 90.0));
    }
};

QTEST_MAIN(TestLucky12Wheels)
#include "test_lucky12_wheels.moc"
