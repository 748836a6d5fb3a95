#include "common/paint_counter.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/wheel_layouts.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/widgets/wheel_spin.h"
#include "platform/settings_store.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>

using namespace vg;
using std::chrono::milliseconds;
using Kind = Timer36Wheel::Kind;

Q_DECLARE_METATYPE(Kind)

namespace {

bool sameAngle(double a, double b, double tolerance = 1e-6) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= tolerance;
}

std::unique_ptr<Timer36Wheel> make(Kind kind, Timer36Controller* c, QWidget* parent = nullptr) {
    const QString image = QString::fromLatin1(Timer36Wheel::image);
    if (kind == Kind::Wheel)
        return std::make_unique<WheelSpin>(c, image, 0.51 * screenWidth, parent);
    return std::make_unique<WheelSpins>(c, image, 0.29 * screenWidth, parent);
}

void start(Timer36Controller& c, Kind kind) {
    (kind == Kind::Wheel ? c.startWheel() : c.startWheels())();
}

void stop(Timer36Controller& c, Kind kind, int index) {
    (kind == Kind::Wheel ? c.stopWheel() : c.stopWheels())(index);
}

// Where the ball's centre rests for `index`: its place at index 0 turned counter-clockwise by
// index / 37 of a turn about the wheel's centre.
QPointF ballCentreAt(double size, int index) {
    const QPointF c(size / 2, size / 2);
    const QPointF atZero(size / 2.06 + 5, size / 7 + 5);
    const double a = -index * 2 * std::numbers::pi / 37;
    const QPointF v = atZero - c;
    return c + QPointF(v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a));
}

} // namespace

class TestTimer36Wheel : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<MemorySettingsStore> m_settings;
    std::unique_ptr<Timer36Controller> m_controller;

    void advance(qint64 ms) { m_scheduler->advance(milliseconds(ms)); }
    Timer36Controller& controller() { return *m_controller; }

private slots:
    void init() {
        updateScreenMetrics(1920, 1080);
        m_scheduler = std::make_unique<ManualScheduler>();
        m_settings = std::make_unique<MemorySettingsStore>();
        Environment e;
        e.scheduler = m_scheduler.get();
        e.settings = m_settings.get();
        installEnvironment(e);
        m_controller = std::make_unique<Timer36Controller>();
    }
    void cleanup() {
        m_controller.reset();
        advance(60000);
        installEnvironment({});
        m_scheduler.reset();
        m_settings.reset();
    }

    // The picture's pockets are laid out in the controller's wheel order: resting on index i
    // shows wheelOrder[i] at the top.
    void picturedInWheelOrder() {
        const auto& layout = wheels::timer36Wheel;
        QCOMPARE(layout.image, std::string_view(Timer36Wheel::image));
        QCOMPARE(int(layout.results.size()), int(controller().wheelOrder().size()));
        for (int i = 0; i < 37; ++i)
            QCOMPARE(layout.resultAt(i), controller().wheelOrder()[i]);
        auto w = make(Kind::Wheel, &controller());
        QVERIFY(w->hasImage());
        QCOMPARE(w->machine().segmentCount(), 37);
    }

    // From a start 1 s into the betting phase to the stop with the result: the running turn
    // ends, the middle turns on to index / 37 and the last full turn rests on the index, the
    // wheel turned clockwise, the ball counter-clockwise.
    void landsOnTheIndex_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("index");
        for (int index : {0, 18, 36}) {
            QTest::addRow("wheel %d", index) << Kind::Wheel << index;
            QTest::addRow("ball %d", index) << Kind::Ball << index;
        }
    }
    void landsOnTheIndex() {
        QFETCH(Kind, kind);
        QFETCH(int, index);
        auto w = make(kind, &controller());
        const WheelStateMachine& m = w->machine();
        start(controller(), kind);
        advance(4000); // a full start turn and a third of the next
        stop(controller(), kind, index);
        QVERIFY(m.resultReceived());
        // Carried out at the end of the running turn, not at once.
        QCOMPARE(m.phase(), int(WheelStateMachine::StartLoop));
        advance(1999);
        QCOMPARE(m.phase(), int(WheelStateMachine::StartLoop));
        advance(1);
        // The middle turn: ends at once for index 0, after index / 37 of its 3 s otherwise.
        const qint64 middle = std::lround(std::ceil(index / 37.0 * 3000));
        if (index > 0) {
            QCOMPARE(m.phase(), int(WheelStateMachine::Middle));
            advance(middle - 1);
            QCOMPARE(m.phase(), int(WheelStateMachine::Middle));
        }
        advance(index > 0 ? 1 : 0);
        QCOMPARE(m.phase(), int(WheelStateMachine::Finish));
        QVERIFY(m.isAnimating());
        const double angle = index * 2 * std::numbers::pi / 37;
        QVERIFY(std::fabs(m.baseAngle() - angle) < 1e-9);
        advance(3000);
        QVERIFY(!m.isAnimating());
        QCOMPARE(m.phase(), int(WheelStateMachine::Finish));
        const double rest = kind == Kind::Wheel ? index * 360.0 / 37 : -index * 360.0 / 37;
        QVERIFY2(sameAngle(m.rotationDegrees(), rest), qPrintable(QString::number(m.rotationDegrees())));
        // It stays there.
        advance(20000);
        QVERIFY(sameAngle(m.rotationDegrees(), rest));
        // What is painted is that rest.
        w->grab();
        QVERIFY(sameAngle(w->paintedRotation(), rest));
        if (kind == Kind::Ball) {
            const QRectF ball = static_cast<WheelSpins*>(w.get())->ballRect();
            const QPointF expected = ballCentreAt(w->wheelSize(), index);
            QVERIFY2(QLineF(ball.center(), expected).length() < 1e-6,
                     qPrintable(QStringLiteral("%1,%2").arg(ball.center().x()).arg(ball.center().y())));
            QCOMPARE(ball.size(), QSizeF(10, 10));
        }
    }

    // A quarter into a start turn the wheel has turned a quarter clockwise and the ball a
    // quarter counter-clockwise; the ball starts near the top of its wheel.
    void turnsItsWay() {
        auto wheel = make(Kind::Wheel, &controller());
        auto ball = make(Kind::Ball, &controller());
        const double size = ball->wheelSize();
        QCOMPARE(static_cast<WheelSpins*>(ball.get())->ballRect().topLeft(), QPointF(size / 2.06, size / 7));
        start(controller(), Kind::Wheel);
        start(controller(), Kind::Ball);
        advance(750);
        QVERIFY(sameAngle(wheel->machine().rotationDegrees(), 90, 1e-6));
        QVERIFY(sameAngle(ball->machine().rotationDegrees(), 270, 1e-6));
        const QPointF c(size / 2, size / 2);
        const QPointF b = static_cast<WheelSpins*>(ball.get())->ballRect().center();
        QVERIFY(b.x() < c.x() - size / 4); // at 9 o'clock
        QVERIFY(std::fabs(b.y() - c.y()) < 6);
    }

    // A start turns the element back to the picture's orientation, forgets a stop already
    // received (the stop index is kept) and loops until a new stop; a second start while
    // spinning starts over from 0.
    void startResets_data() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("wheel") << Kind::Wheel;
        QTest::newRow("ball") << Kind::Ball;
    }
    void startResets() {
        QFETCH(Kind, kind);
        auto w = make(kind, &controller());
        const WheelStateMachine& m = w->machine();
        start(controller(), kind);
        stop(controller(), kind, 18);
        advance(10000);
        QVERIFY(!m.isAnimating());
        QVERIFY(!sameAngle(m.rotationDegrees(), 0));

        start(controller(), kind);
        QCOMPARE(m.phase(), int(WheelStateMachine::StartLoop));
        QVERIFY(!m.resultReceived());
        QCOMPARE(m.baseAngle(), 0.0);
        QCOMPARE(m.targetIndex(), 18);
        QVERIFY(sameAngle(m.rotationDegrees(), 0));
        advance(30000); // no stop: it keeps looping
        QCOMPARE(m.phase(), int(WheelStateMachine::StartLoop));
        QVERIFY(m.isAnimating());

        advance(1500); // half a turn
        start(controller(), kind);
        QVERIFY(sameAngle(m.rotationDegrees(), 0));
        stop(controller(), kind, 1);
        advance(2999);
        QCOMPARE(m.phase(), int(WheelStateMachine::StartLoop));
        advance(1);
        QCOMPARE(m.phase(), int(WheelStateMachine::Middle));
    }

    // A stop while nothing spins only stores its index: nothing moves, and the next start
    // clears the mark, so that spin loops until its own stop.
    void idleStopOnlyStores_data() { startResets_data(); }
    void idleStopOnlyStores() {
        QFETCH(Kind, kind);
        auto w = make(kind, &controller());
        const WheelStateMachine& m = w->machine();
        stop(controller(), kind, 5);
        QVERIFY(m.resultReceived());
        QCOMPARE(m.targetIndex(), 5);
        advance(10000);
        QVERIFY(!m.isAnimating());
        QVERIFY(!m.isSpinning());
        QVERIFY(sameAngle(m.rotationDegrees(), 0));

        start(controller(), kind);
        QVERIFY(!m.resultReceived());
        advance(9000);
        QCOMPARE(m.phase(), int(WheelStateMachine::StartLoop));

        // An index off the wheel is refused: the loop goes on.
        stop(controller(), kind, 37);
        stop(controller(), kind, -1);
        QVERIFY(!m.resultReceived());
        advance(6000);
        QCOMPARE(m.phase(), int(WheelStateMachine::StartLoop));
    }

    // The controller keeps the hooks of the last element of each kind made; the wheel's and
    // the ball's are separate.
    void laterElementTakesTheHooks() {
        auto first = make(Kind::Wheel, &controller());
        auto ball = make(Kind::Ball, &controller());
        QVERIFY(first->ownsHooks());
        QVERIFY(ball->ownsHooks());
        auto second = make(Kind::Wheel, &controller());
        QVERIFY(second->ownsHooks());
        QVERIFY(!first->ownsHooks());
        QVERIFY(ball->ownsHooks());

        controller().startWheel()();
        QVERIFY(second->machine().isSpinning());
        QVERIFY(!first->machine().isSpinning());
        QVERIFY(!ball->machine().isSpinning());
        controller().startWheels()();
        QVERIFY(ball->machine().isSpinning());
        controller().stopWheel()(7);
        QCOMPARE(second->machine().targetIndex(), 7);
        QVERIFY(!first->machine().resultReceived());
        QVERIFY(!ball->machine().resultReceived());
    }

    // A wheel taken down is never touched: its hooks left on the controller do nothing, and a
    // disposed one no longer moves.
    void takenDownIsNeverTouched() {
        auto ball = make(Kind::Ball, &controller());
        {
            auto wheel = make(Kind::Wheel, &controller());
            start(controller(), Kind::Wheel);
            advance(500);
        }
        controller().startWheel()();
        controller().stopWheel()(3);
        advance(10000);

        ball->dispose();
        controller().startWheels()();
        controller().stopWheels()(3);
        advance(10000);
        QVERIFY(!ball->machine().isSpinning());
        QVERIFY(!ball->machine().isAnimating());
        QVERIFY(sameAngle(ball->machine().rotationDegrees(), 0));
    }

    // On the page's frame clock while a phase runs, repainting only its own square; off it at
    // rest.
    void paintsOnThePageClock() {
        QWidget page;
        FrameClock::install(&page);
        page.resize(1200, 1100);
        auto wheel = make(Kind::Wheel, &controller(), &page);
        auto ball = make(Kind::Ball, &controller(), &page);
        ball->move(1000, 0);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(!wheel->framesRunning());
        test::PaintCounter pagePaints(&page);
        test::PaintCounter ballPaints(ball.get());
        start(controller(), Kind::Wheel);
        QVERIFY(wheel->framesRunning());
        QVERIFY(!ball->framesRunning());
        advance(100);
        QTRY_VERIFY(pagePaints.paints > 0);
        QVERIFY(QRegion(wheel->geometry()).contains(pagePaints.painted.boundingRect()));
        QCOMPARE(ballPaints.paints, 0);
        stop(controller(), Kind::Wheel, 2);
        advance(10000);
        QTRY_VERIFY(!wheel->framesRunning());
    }

    // Offscreen pictures of the wheel and the ball resting on index 24 (number 36), at the
    // panel's sizes for two window widths, for a person to check that 36 is at the top under
    // the wheel's mark and under the ball.
    void screenshots_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("1920") << 1920;
        QTest::newRow("800") << 800;
    }
    void screenshots() {
        QFETCH(int, width);
        updateScreenMetrics(width, width * 9 / 16);
        auto wheel = make(Kind::Wheel, &controller());
        auto ball = make(Kind::Ball, &controller());
        for (Kind kind : {Kind::Wheel, Kind::Ball}) {
            start(controller(), kind);
            stop(controller(), kind, 24);
        }
        advance(12000);
        QCOMPARE(controller().wheelOrder()[24], 36);
        QImage sheet(QSize(int(wheel->width() + ball->width()), wheel->height()), QImage::Format_ARGB32);
        sheet.fill(Qt::darkGreen);
        QPainter p(&sheet);
        p.drawPixmap(0, 0, wheel->grab());
        p.drawPixmap(wheel->width(), 0, ball->grab());
        p.setPen(QPen(Qt::yellow, 3));
        p.drawLine(wheel->width() / 2, 0, wheel->width() / 2, wheel->height() / 8); // the reference point
        p.end();
        const QString folder = QStringLiteral(VG_BINARY_DIR "/screenshots/timer36");
        QDir().mkpath(folder);
        QVERIFY(sheet.save(folder + QStringLiteral("/wheel_and_ball_at_36_%1.png").arg(width)));
    }
};

QTEST_MAIN(TestTimer36Wheel)
#include "test_timer36_wheel.moc"
