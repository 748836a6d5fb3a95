#include "common/paint_counter.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/wheel_layouts.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/widgets/spin_wheel.h"
#include "platform/settings_store.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <memory>

using namespace vg;
using std::chrono::milliseconds;
using Data = spin::SpinResultModel::Data;

Q_DECLARE_METATYPE(QList<Data>)

namespace {

bool sameAngle(double a, double b, double tolerance = 1e-6) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= tolerance;
}

Data draw(std::optional<int> winIndex) {
    Data d;
    d.periodNo = 41;
    d.winIndex = winIndex;
    if (winIndex && *winIndex >= 0 && *winIndex < 10)
        d.winNumber = wheels::spinToWinWheel.results[std::size_t(*winIndex)];
    return d;
}

} // namespace

// The wheel and the bulbs on the registry's controller and result list, in virtual time.
class TestSpinWheel : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<MemorySettingsStore> m_settings;
    std::unique_ptr<QWidget> m_window;
    Scope* m_root = nullptr;

    void advance(qint64 ms) { m_scheduler->advance(milliseconds(ms)); }
    SpinController& controller() { return appInstance<SpinController>(); }
    SpinResultViewModel& results() { return appInstance<SpinResultViewModel>(); }
    // A wheel as the page makes it, on the window.
    SpinWheel* makeWheel() {
        auto* wheel = new SpinWheel(&controller(), 0.34 * screenWidth, m_window.get());
        wheel->show();
        return wheel;
    }
    double rotation(const SpinWheel* w) const { return w->machine().rotationDegrees(); }

private slots:
    void init() {
        updateScreenMetrics(1920, 1080);
        m_scheduler = std::make_unique<ManualScheduler>();
        m_settings = std::make_unique<MemorySettingsStore>();
        Environment e;
        e.scheduler = m_scheduler.get();
        e.settings = m_settings.get();
        installEnvironment(e);
        m_window = std::make_unique<QWidget>();
        m_window->resize(1920, 1080);
        m_root = new Scope(m_window.get());
        m_root->provide<SpinController>();
        m_root->provide<SpinResultViewModel>();
        Scope::setRoot(m_root);
    }
    void cleanup() {
        m_window.reset();
        Scope::setRoot(nullptr);
        m_root = nullptr;
        advance(60000);
        installEnvironment({});
    }

    // Ten segments; a start turn of 1100 ms repeats until a stop index has come, then the middle
    // turn runs to the index's share of 1100 ms and the finish turn of 2200 ms rests on it.
    void timings_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("stopAt");   // ms after the start
        QTest::addColumn<int>("middleAt"); // the start turn that carries the stop out ends
        QTest::newRow("7 during the first turn") << 7 << 300 << 1100;
        QTest::newRow("0 goes straight to the finish") << 0 << 300 << 1100;
        QTest::newRow("9 during the third turn") << 9 << 2500 << 3300;
        QTest::newRow("3 at the very end of a turn") << 3 << 1099 << 1100;
    }
    void timings() {
        QFETCH(int, index);
        QFETCH(int, stopAt);
        QFETCH(int, middleAt);
        SpinWheel* wheel = makeWheel();
        QVERIFY(wheel->ownsHooks());
        controller().spinStartWheel()();
        advance(stopAt);
        controller().spinStopWheel()(index);
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::StartLoop));
        advance(middleAt - stopAt - 1);
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::StartLoop));
        advance(1);
        const int middle = int(std::ceil(index * 110.0));
        if (index > 0) {
            QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::Middle));
            advance(middle - 1);
            QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::Middle));
            advance(1);
        }
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::Finish));
        advance(2199);
        QVERIFY(wheel->machine().isAnimating());
        advance(1);
        QVERIFY(!wheel->machine().isAnimating());
        QVERIFY2(sameAngle(rotation(wheel), index * 36.0), qPrintable(QString::number(rotation(wheel))));
        // At rest: no frames, nothing more scheduled by the wheel.
        QVERIFY(!wheel->framesRunning());
    }

    // Without a stop index the wheel keeps turning, one turn per 1100 ms, until the next start.
    void noStopKeepsTurning() {
        SpinWheel* wheel = makeWheel();
        controller().spinStartWheel()();
        advance(11000 + 550);
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::StartLoop));
        QVERIFY(wheel->machine().isAnimating());
        QVERIFY(sameAngle(rotation(wheel), 180));
        QVERIFY(wheel->framesRunning());
    }

    // A start turns the wheel back to its drawn orientation and turns from there; a stop index
    // received before the start is lost.
    void startResetsAndForgets() {
        SpinWheel* wheel = makeWheel();
        controller().spinStartWheel()();
        advance(100);
        controller().spinStopWheel()(7);
        advance(1100 + 770 + 2200);
        QVERIFY(sameAngle(rotation(wheel), 252));
        // At rest a stop only stores its index; the start then forgets it.
        controller().spinStopWheel()(4);
        QVERIFY(!wheel->machine().isAnimating());
        QVERIFY(sameAngle(rotation(wheel), 252));
        controller().spinStartWheel()();
        QVERIFY(sameAngle(rotation(wheel), 0));
        QVERIFY(!wheel->machine().resultReceived());
        advance(8800);
        QCOMPARE(wheel->machine().phase(), int(WheelStateMachine::StartLoop));
        QVERIFY(wheel->machine().isAnimating());
    }

    // 500 ms after it is made the wheel rests on the "win_index" that the first result holds at
    // that moment; without one (or with one off the wheel) it stays at 0.
    void restsOnTheLastResult_data() {
        QTest::addColumn<QList<Data>>("before"); // the list when the wheel is made
        QTest::addColumn<QList<Data>>("at400");  // the list from 400 ms on
        QTest::addColumn<double>("angle");
        const QList<Data> none;
        QTest::newRow("index 3 from the start")
            << QList<Data>{draw(3), draw(8)} << QList<Data>{draw(3)} << 108.0;
        QTest::newRow("the list changed meanwhile") << QList<Data>{draw(3)} << QList<Data>{draw(6)} << 216.0;
        QTest::newRow("answered within the 500 ms") << none << QList<Data>{draw(5)} << 180.0;
        QTest::newRow("still empty") << none << none << 0.0;
        QTest::newRow("first without win_index")
            << QList<Data>{draw(std::nullopt), draw(4)} << QList<Data>{draw(std::nullopt), draw(4)} << 0.0;
        QTest::newRow("off the wheel") << none << QList<Data>{draw(12)} << 0.0;
    }
    void restsOnTheLastResult() {
        QFETCH(QList<Data>, before);
        QFETCH(QList<Data>, at400);
        QFETCH(double, angle);
        results().setListData(before);
        SpinWheel* wheel = makeWheel();
        advance(400);
        results().setListData(at400);
        advance(99);
        QVERIFY(sameAngle(rotation(wheel), 0));
        advance(1);
        QVERIFY2(sameAngle(rotation(wheel), angle), qPrintable(QString::number(rotation(wheel))));
        // Read once: a later list moves nothing.
        results().setListData({draw(1)});
        advance(1000);
        QVERIFY(sameAngle(rotation(wheel), angle));
        QVERIFY(!wheel->machine().isAnimating());
    }

    // Each wheel sets its hooks on the controller, replacing an earlier one's; a wheel taken
    // down hands back do-nothing hooks, and a hook outliving its wheel does nothing.
    void hooks() {
        QVERIFY(!controller().spinStartWheel());
        SpinWheel* first = makeWheel();
        QVERIFY(first->ownsHooks());
        SpinWheel* second = makeWheel();
        QVERIFY(second->ownsHooks() && !first->ownsHooks());
        const SpinController::StartHook start = controller().spinStartWheel();
        controller().spinStartWheel()();
        QVERIFY(second->machine().isSpinning() && !first->machine().isSpinning());
        // The first, taken down, leaves the second's hooks alone.
        first->dispose();
        QVERIFY(second->ownsHooks());
        second->dispose();
        QVERIFY(controller().spinStartWheel() && !second->ownsHooks());
        controller().spinStartWheel()();
        controller().spinStopWheel()(3);
        delete second;
        start(); // the old hook, its wheel gone
        advance(5000);
    }

    // A bulb steps green, red, yellow, green every 300 ms while shown, each change blending over
    // the next 300 ms; hidden, it stops and starts again from green; removed, its pending step
    // goes with it. Its blinks repaint its own square and nothing else.
    void bulbCycle() {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto* bulb = new SpinWheelBulb(QSizeF(0.04 * screenWidth, 0.04 * screenHeight), m_window.get());
        bulb->placeBox(QPointF(300, 200));
        QVERIFY(!bulb->blinking());
        bulb->show();
        QVERIFY(bulb->blinking());
        QCOMPARE(bulb->color(), SpinWheelBulb::green);
        QCoreApplication::processEvents();
        test::PaintCounter window(m_window.get());
        test::PaintCounter own(bulb);

        const QList<QColor> steps{SpinWheelBulb::red, SpinWheelBulb::yellow, SpinWheelBulb::green,
                                  SpinWheelBulb::red};
        QColor previous = SpinWheelBulb::green;
        advance(299);
        for (const QColor& c : steps) {
            QCOMPARE(bulb->color(), previous);
            advance(1);
            QCOMPARE(bulb->color(), c);
            QCOMPARE(bulb->shownColor(), previous);
            advance(150);
            const QColor mid = bulb->shownColor();
            QVERIFY(std::abs(mid.red() - (previous.red() + c.red()) / 2) <= 2);
            QVERIFY(std::abs(mid.green() - (previous.green() + c.green()) / 2) <= 2);
            QVERIFY(std::abs(mid.blue() - (previous.blue() + c.blue()) / 2) <= 2);
            advance(149);
            QCoreApplication::processEvents();
            previous = c;
        }
        QVERIFY(own.paints >= 4);
        QVERIFY((window.painted - QRegion(bulb->geometry())).isEmpty());

        bulb->hide();
        QVERIFY(!bulb->blinking());
        const QColor frozen = bulb->color();
        advance(900);
        QCOMPARE(bulb->color(), frozen);
        bulb->show();
        QCOMPARE(bulb->color(), SpinWheelBulb::green);
        advance(300);
        QCOMPARE(bulb->color(), SpinWheelBulb::red);

        delete bulb;
        advance(1200);
    }
};

QTEST_MAIN(TestSpinWheel)
#include "test_spin_wheel.moc"
