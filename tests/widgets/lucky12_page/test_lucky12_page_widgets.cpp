#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/chip_row.h"
#include "games/common/widgets/multiplier_strip.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky12_strips.h"
#include "games/lucky_card_12/widgets/lucky12_timer.h"

#include <QTest>

using namespace vg;

class Lucky12PageWidgetsTest : public QObject {
    Q_OBJECT
    ManualScheduler scheduler;

private slots:
    void initTestCase() {
        Environment e;
        e.scheduler = &scheduler;
        installEnvironment(e);
        updateScreenMetrics(1920, 1080);
    }

    void chipPictureByStake_data() {
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("picture");
        QTest::newRow("2") << 2 << "assets/lucky_16/l_c_500.png";
        QTest::newRow("4") << 4 << "assets/lucky_16/l_c_500.png";
        QTest::newRow("5") << 5 << "assets/lucky_16/l_c_5.png";
        QTest::newRow("9") << 9 << "assets/lucky_16/l_c_5.png";
        QTest::newRow("10") << 10 << "assets/lucky_16/l_c_10.png";
        QTest::newRow("20") << 20 << "assets/lucky_16/l_c_20.png";
        QTest::newRow("99") << 99 << "assets/lucky_16/l_c_50.png";
        QTest::newRow("499") << 499 << "assets/lucky_16/l_c_100.png";
        QTest::newRow("500") << 500 << "assets/lucky_16/l_c_500.png";
    }

    void chipPictureByStake() {
        QFETCH(int, amount);
        QFETCH(QString, picture);
        QCOMPARE(getBoxDecoration(amount), picture);
    }

    void countdown_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<double>("percent");
        QTest::newRow("betting opens") << 1 << 120 << "120" << 0.0;
        QTest::newRow("five left") << 1 << 5 << "05" << 115.0 / 120;
        QTest::newRow("draw phase") << 2 << 37 << "00" << 0.0;
        QTest::newRow("above 120 stays in range") << 1 << 130 << "130" << 0.0;
        QTest::newRow("below 0 stays in range") << 1 << -3 << "-3" << 1.0;
    }

    void countdown() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(QString, digits);
        QFETCH(double, percent);
        QCOMPARE(Lucky12Timer::digitsFor(status, seconds), digits);
        QCOMPARE(Lucky12Timer::percentFor(status, seconds), percent);
    }

    void shadedButtonDoesNothing() {
        int taps = 0;
        Lucky12Btn button("Bet", [&] { ++taps; });
        button.show();
        QCOMPARE(button.height(), qRound(0.065 * 1080));
        QCOMPARE(button.width(), qRound(0.12 * 1920));
        button.setShaded(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 0);
        button.setShaded(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void multiplierStripSlidesAndJumpsBack() {
        QCOMPARE(MultiplierStrip::rowOffset(0.0), 0.0);
        QCOMPARE(MultiplierStrip::rowOffset(0.5), -2000.0);
        SlidingContainerList strip;
        QCOMPARE(strip.images().size(), 9);
        QCOMPARE(strip.images().first(), QString("assets/jackpot/2x.png"));
        QCOMPARE(strip.images().last(), QString("assets/jackpot/10x.png"));
        QCOMPARE(strip.width(), qRound(0.08 * 1920));
        QCOMPARE(strip.height(), qRound(0.03 * 1920));
    }

    void chosenChipTurnsOnFromTheAngleReached() {
        Lucky12Controller controller;
        Lucky12CoinList list(&controller);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.spinningIndex(), std::optional<int>(controller.chipIndex()));
        QTest::qWait(300);
        const double before = list.turnProgress();
        QVERIFY(before > 0);
        const QRectF second = list.chipRect(1);
        QTest::mouseClick(&list, Qt::LeftButton, {}, second.center().toPoint());
        QCOMPARE(controller.chipIndex(), 1);
        QCOMPARE(controller.chipValue(), controller.chips().at(1).value);
        QCOMPARE(list.spinningIndex(), std::optional<int>(1));
        // No jump back to upright.
        QVERIFY(list.turnProgress() >= before);
        // The chosen chip is drawn larger than the others.
        QVERIFY(list.chipRect(1).width() > list.chipRect(0).width());
    }
};

QTEST_MAIN(Lucky12PageWidgetsTest)
#include "test_lucky12_page_widgets.moc"
