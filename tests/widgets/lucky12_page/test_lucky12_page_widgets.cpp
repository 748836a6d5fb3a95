/*
 * Checks the Lucky 12 page's widgets one by one: chip pictures, the countdown, a button, the
 * multiplier strip, the chip list and the board. A single manual scheduler is installed in the
 * environment before the first test, and tests that need an animation to move step it through
 * test::runUntil until a condition holds. Screen metrics are global as well: expected pixel sizes
 * are worked out for 1920x1080, so a test that changes the metrics has to set them back. Board and
 * chip tests tap the real widgets and then read the state from the controller or from the widget's
 * own getters.
 */
#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/chip_row.h"
#include "games/common/widgets/multiplier_strip.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky12_strips.h"
#include "games/lucky_card_12/widgets/lucky12_timer.h"
#include "platform/fonts.h"
#include "shell/view_model/profile_view_model.h"

#include <QDir>
#include <QJsonObject>
#include <QTest>

using namespace vg;

namespace {

// The period serves as both id and period_no. winNumber is matched against a card's id, not its
// position on the board, so callers look the id up first.
lucky12::Result16 result(int period, int winNumber) {
    return lucky12::Result16::fromJson(QJsonObject{{"id", period},
                                                   {"period_no", period},
                                                   {"win_number", winNumber},
                                                   {"card_index", 0},
                                                   {"color_index", 0},
                                                   {"jackpot", 2},
                                                   {"status", 1},
                                                   {"time", "2025-03-14 16:05:09"}});
}

QString screenshotDir() {
    // VG_BINARY_DIR has to be a string literal macro, because it is joined to the rest of the path
    // at compile time. mkpath creates missing parents and accepts a folder that is already there;
    // saving an image would not create the folder.
    const QString dir = QStringLiteral(VG_BINARY_DIR "/screenshots/lucky12");
    QDir().mkpath(dir);
    return dir;
}

// Integer sizes convert to QSizeF on the way in, so the division keeps its fraction: 1920x1080
// gives about 1.778. The height must not be zero.
double aspectOf(const QSizeF& s) {
    return s.width() / s.height();
}

// Animations run on the page's frame clock, in virtual time: frames of about 17 ms, and at
// most 5 s of them while waiting for a change.
constexpr std::chrono::milliseconds kFrame(17);
// With steps of 17 ms this allows about 294 frames before a wait gives up.
constexpr std::chrono::milliseconds kFrameLimit(5000);

} // namespace

// The environment keeps a plain pointer to the scheduler, so the scheduler is a member of the test
// object and lives as long as the tests run.
class Lucky12PageWidgetsTest : public QObject {
    Q_OBJECT
    ManualScheduler scheduler;

private slots:
    void initTestCase() {
        Environment e;
        e.scheduler = &scheduler;
        installEnvironment(e);
        registerFonts();
        updateScreenMetrics(1920, 1080);
    }

    // Amounts between two steps take the picture of the step below: 99 shows 50 and 499 shows 100.
    // The pairs 4 and 5, 499 and 500 sit on either side of a change. The small stakes 2 and 4
    // share the picture of 500.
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

    // The percentage is the part of 120 seconds already gone: with 5 left it is 115/120, about
    // 0.958. It is held between 0 and 1, so 130 seconds would give -10/120 but yields 0, and -3
    // would give 123/120 but yields 1. The digits are padded to two places and not held in range.
    // In status 2 the 37 seconds are ignored.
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
        // QCOMPARE allows doubles a small relative difference, which covers rounding in 115.0 /
        // 120. Against an expected 0.0 that allowance is nothing, so those rows need an exact
        // zero.
        QCOMPARE(Lucky12Timer::percentFor(status, seconds), percent);
    }

    void shadedButtonDoesNothing() {
        int taps = 0;
        Lucky12Btn button("Bet", [&] { ++taps; });
        button.show();
        // 0.065 of 1080 is 70.2, rounded to 70; 0.12 of 1920 is 230.4, rounded to 230.
        QCOMPARE(button.height(), qRound(0.065 * 1080));
        QCOMPARE(button.width(), qRound(0.12 * 1920));
        button.setShaded(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 0);
        // The same click must count once the shade is off; otherwise the zero above could simply
        // mean that the click missed the button.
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
        // Width and height both scale with the screen's width: 153.6 becomes 154 and 57.6 becomes
        // 58.
        QCOMPARE(strip.height(), qRound(0.03 * 1920));
    }

    void chosenChipTurnsOnFromTheAngleReached() {
        Lucky12Controller controller;
        Lucky12CoinList list(&controller);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.spinningIndex(), std::optional<int>(controller.chipIndex()));
        // The turn has to be under way before the tap. From a progress of 0 the later comparison
        // would hold even if choosing a chip reset the angle.
        QVERIFY(test::runUntil(
            scheduler, [&] { return list.turnProgress() > 0; }, kFrameLimit, kFrame));
        const double before = list.turnProgress();
        // Taken before the tap, while chip 1 still has its unchosen size.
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

    // The winning card's ribbon is the animated picture, played: its frames advance on the
    // board, and it stops when no card shows it any more.
    void winnersRibbonAnimates() {
        Scope root;
        root.provide<ProfileViewModel>();
        Scope::setRoot(&root);
        root.instance<ProfileViewModel>()->setBalance(Points::integer(1000));
        {
            // The inner block destroys the widgets and view models while the root scope is still
            // set. The board is declared after its parent, so it goes first and detaches itself;
            // in the other order the host would delete an object on the stack.
            QWidget host;
            Lucky12Controller c;
            Lucky12ResultViewModel results;
            Lucky12BoardView board(&c, &results, &host);
            host.resize(board.size());
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            const int position = 6;
            const int id = c.cards().at(position).id;
            QVERIFY(!board.isRibbonAnimating());
            results.setListData({result(10, id)});
            c.setResultShowTime(true);
            QCOMPARE(board.ribbonPicture(position), QString("assets/lucky_12/green_gif.gif"));
            QVERIFY(board.isRibbonAnimating());

            // Rounded outwards to whole pixels, so the grab holds the entire ribbon.
            const QRect ribbon = board.ribbonRect(position).toAlignedRect();
            const int first = board.ribbonFrame();
            const QImage before = board.grab(ribbon).toImage();
            QVERIFY(test::runUntil(
                scheduler, [&] { return board.ribbonFrame() != first; }, kFrameLimit, kFrame));
            // An advancing frame number does not show that the board repaints, so the pixels must
            // change as well.
            QVERIFY(test::runUntil(
                scheduler, [&] { return board.grab(ribbon).toImage() != before; }, kFrameLimit, kFrame));
            QVERIFY(host.grab().save(screenshotDir() + "/board_winner.png"));

            // Betting closes: no winner's ribbon, nothing plays.
            c.setBettingTime(true);
            QCOMPARE(board.ribbonPicture(position), QString("assets/lucky_12/red_ribbon.png"));
            QVERIFY(!board.isRibbonAnimating());
            c.setBettingTime(false);
            // The result is still being shown, so the ribbon plays again without new data.
            QVERIFY(board.isRibbonAnimating());
            // A stake on the winner shows the blue ribbon, still.
            QTest::mouseClick(&board, Qt::LeftButton, {}, board.ribbonRect(position).center().toPoint());
            QCOMPARE(board.ribbonPicture(position), QString("assets/lucky_12/blue_ribbon.png"));
            QVERIFY(!board.isRibbonAnimating());
            QTest::mouseClick(&board, Qt::LeftButton, {}, board.rowRect(1).center().toPoint());
            QTest::mouseClick(&board, Qt::LeftButton, {}, board.columnRect(3).center().toPoint());
            QVERIFY(host.grab().save(screenshotDir() + "/board_with_bets.png"));
        }
        // The root is a local variable; the global pointer to it must be cleared before it goes
        // out of scope.
        Scope::setRoot(nullptr);
    }

    // The board shows its card pictures and its bet chart at their own shape: each cell has the
    // picture's proportions, so nothing is stretched or cropped.
    void picturesHaveTheirCellsShape_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1920x1080") << 1920 << 1080;
        QTest::newRow("1000x700") << 1000 << 700;
    }
    void picturesHaveTheirCellsShape() {
        QFETCH(int, width);
        QFETCH(int, height);
        updateScreenMetrics(width, height);
        Lucky12Controller c;
        // Built after the metrics change so that it is laid out for the row's screen. It gets no
        // results view model, as the test reads only its geometry.
        Lucky12BoardView board(&c, nullptr);
        for (int i = 0; i < c.cards().size(); ++i) {
            const QImage picture(":/" + c.cards().at(i).image);
            QVERIFY2(!picture.isNull(), qPrintable(c.cards().at(i).image));
            QVERIFY(qAbs(aspectOf(picture.size()) - aspectOf(board.cardRect(i).size())) < 0.01);
        }
        const QImage chart(":/assets/lucky_12/bet_info_chart.png");
        // This is a relative tolerance: the two proportions may differ by up to 2 percent, while
        // the cards above must agree within 0.01 in absolute terms.
        QVERIFY(qAbs(aspectOf(chart.size()) / aspectOf(board.chartRect().size()) - 1) < 0.02);
        updateScreenMetrics(1920, 1080);
    }
};

QTEST_MAIN(Lucky12PageWidgetsTest)
#include "test_lucky12_page_widgets.moc"
