/*
 * Builds the widgets of the game's page around a new controller, feeds them results or taps, and
 * checks their texts, rectangles, pictures and paint counts. The scheduler, settings and audio are
 * installed once for the whole run, while each test gets its own root scope with a profile holding
 * 1000 points. Sizes come from global screen metrics, so a test that wants another screen sets it
 * before it builds the widget. The turning chip and the blinking light follow the scheduler, whose
 * time the tests move on themselves.
 */
#include "common/async_test.h"
#include "common/paint_counter.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/widgets/multiplier_strip.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/widgets/luck12_new_exit_pop_up.h"
#include "games/lucky_card_new/widgets/lucky12_new_result.h"
#include "games/lucky_card_new/widgets/lucky12_new_strips.h"
#include "games/lucky_card_new/widgets/lucky12_new_top.h"
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"
#include "games/lucky_card_new/widgets/lucky_new_btn.h"
#include "games/lucky_card_new/widgets/lucky_new_paint.h"
#include "games/lucky_card_new/widgets/lucky_new_random_picks.h"
#include "games/lucky_card_new/widgets/lucky_new_timer.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/fonts.h"
#include "platform/settings_store.h"
#include "shell/view_model/profile_view_model.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vg;

namespace {

// Goes through fromJson, so the rows take the same way in as parsed data. The period serves as the
// id too; a jackpot of 2 has a badge and 1 has none.
lucky_new::Result16 result(int period, int winNumber, int card, int colour, int jackpot,
                           const QString& time = "2025-03-14 16:05:09") {
    return lucky_new::Result16::fromJson(QJsonObject{{"id", period},
                                                     {"period_no", period},
                                                     {"win_number", winNumber},
                                                     {"card_index", card},
                                                     {"color_index", colour},
                                                     {"jackpot", jackpot},
                                                     {"status", 1},
                                                     {"time", time}});
}

// Newest first, periods 500 down to 491. Row 4, for example, is period 496 with win number 5, card
// 1, colour 0 and jackpot 1; the jackpot is 2 in rows 0, 3, 6 and 9.
QList<lucky_new::Result16> tenResults() {
    QList<lucky_new::Result16> rows;
    for (int i = 0; i < 10; ++i)
        rows << result(500 - i, 1 + i % 12, i % 3, i % 4, i % 3 == 0 ? 2 : 1);
    return rows;
}

// Makes the folder on each call, because saving a picture does not create missing folders.
QString screenshotDir() {
    const QString dir = QStringLiteral(VG_BINARY_DIR "/screenshots/lucky_new");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class LuckyNewWidgetsTest : public QObject {
    Q_OBJECT
    ManualScheduler scheduler;
    // The environment keeps pointers to these members, so they live as long as the test object and
    // not just for one test.
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    // Owned here: made in init() and deleted in cleanup().
    Scope* root = nullptr;

private slots:
    void initTestCase() {
        // The fakes go in before anything asks for them; the audio controller is reset last, with
        // the fake backend already in place.
        Environment e;
        e.scheduler = &scheduler;
        e.settings = &settings;
        e.audio = &audio;
        installEnvironment(e);
        registerFonts();
        AudioController::resetForTesting();
    }

    void init() {
        // Set again for each test, since some tests change the metrics and these are global: a
        // 1000x700 screen would otherwise carry over into the next one.
        updateScreenMetrics(1920, 1080);
        root = new Scope;
        root->provide<ProfileViewModel>();
        Scope::setRoot(root);
        root->instance<ProfileViewModel>()->setBalance(Points::integer(1000));
    }

    void cleanup() {
        // The global root is cleared before the delete, so it never points to a scope that is
        // gone.
        Scope::setRoot(nullptr);
        delete root;
        root = nullptr;
    }

    // Only status 1 shows the seconds, padded to two digits but not cut to them: 7 gives "07" and
    // 120 stays "120". In status 2 the 37 seconds left still show as "00".
    void timerDigits_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("digits");
        QTest::newRow("betting, 7 left") << 1 << 7 << "07";
        QTest::newRow("betting, 120 left") << 1 << 120 << "120";
        QTest::newRow("betting, 10 left") << 1 << 10 << "10";
        QTest::newRow("betting, 0 left") << 1 << 0 << "00";
        QTest::newRow("draw phase") << 2 << 37 << "00";
        QTest::newRow("before the first tick") << 0 << 0 << "00";
    }
    void timerDigits() {
        QFETCH(int, status);
        QFETCH(int, seconds);
        QFETCH(QString, digits);
        LuckyCardNewController c;
        // Takes the seconds first and the status second, the reverse of the table's columns.
        c.setData(seconds, status);
        LuckyNewTimer timer(&c);
        QCOMPARE(timer.digits(), digits);
        // 0.08 * 1920 is 153.6, rounded to 154 because a widget's width is whole pixels.
        QCOMPARE(timer.width(), qRound(0.08 * 1920));
        QVERIFY(!timer.grab().isNull());
    }

    // Seven chips, all of one size; the chosen one turns on from the angle reached.
    void chipRowTurnsOnFromTheAngleReached() {
        LuckyCardNewController c;
        Lucky12NewCoinList list(&c);
        QCOMPARE(list.width(), qRound(0.45 * 1920));
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.spinningIndex(), std::optional<int>(c.chipIndex()));
        QCOMPARE(list.chipRect(0).width(), list.chipRect(6).width());
        // Chip rectangles are not rounded as the widget is: 115.2 px here.
        QCOMPARE(list.chipRect(0).width(), 0.06 * 1920);
        // The turn runs on the frame clock, in virtual time.
        QVERIFY(test::runUntil(
            scheduler, [&] { return list.turnProgress() > 0; }, std::chrono::milliseconds(5000),
            std::chrono::milliseconds(17)));
        // The turn must be under way by now: from 0, a turn that started over after the click
        // could not be told from one that went on.
        const double before = list.turnProgress();
        QSignalSpy changed(&c, &Observable::changed);
        QTest::mouseClick(&list, Qt::LeftButton, {}, list.chipRect(6).center().toPoint());
        QCOMPARE(c.chipIndex(), 6);
        // The last of the seven chips, index 6, is worth 500.
        QCOMPARE(c.chipValue(), 500);
        QCOMPARE(list.spinningIndex(), std::optional<int>(6));
        QVERIFY(changed.count() > 0);
        const double after = list.turnProgress();
        // No time is advanced around the click, so equal progress is fine; a restart from 0 would
        // fail.
        QVERIFY2(after >= before, qPrintable(QString("%1 < %2").arg(after).arg(before)));
        // The chip already chosen goes on turning without a jump.
        QTest::mouseClick(&list, Qt::LeftButton, {}, list.chipRect(6).center().toPoint());
        QVERIFY(list.turnProgress() >= after);
        QCOMPARE(list.spinningIndex(), std::optional<int>(6));
        QVERIFY(list.grab().save(screenshotDir() + "/chip_row.png"));
    }

    void multiplierStripSlides() {
        SlidingContainerNewList strip;
        QCOMPARE(strip.images().size(), 9);
        QCOMPARE(strip.images().first(), QString("assets/lucky_new/1.png"));
        QCOMPARE(strip.images().last(), QString("assets/lucky_new/9.png"));
        QCOMPARE(strip.width(), qRound(0.08 * 1920));
        // The height is a share of the screen's width as well: 0.03 * 1920 is 57.6, rounded to 58.
        QCOMPARE(strip.height(), qRound(0.03 * 1920));
        // 4000 px to the left over one 8 s period, then from the first badge again.
        QCOMPARE(MultiplierStrip::rowOffset(0.0), 0.0);
        // The argument is the share of the period that has passed: 0.5 is 4 s in, half of the 4000
        // px. At 0.999 the row is 4 px short of starting over.
        QCOMPARE(MultiplierStrip::rowOffset(0.5), -2000.0);
        QCOMPARE(MultiplierStrip::rowOffset(0.999), -3996.0);
        QCOMPARE(MultiplierStrip::cycleMs, 8000);
    }

    void resultStripCells_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("heightShare");
        // A width of 1000 still counts as not wide. The strip is 0.151 * 1080 = 163 px high on the
        // first screen and 0.164 * 700 = 115 px on the second.
        QTest::newRow("wide") << 1920 << 1080 << 0.151;
        QTest::newRow("not wide") << 1000 << 700 << 0.164;
    }
    void resultStripCells() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, heightShare);
        updateScreenMetrics(width, height);
        LuckyCardNewController c;
        Lucky12NewResultViewModel results;
        Lucky12NewResult strip(&c, &results);
        QCOMPARE(strip.height(), qRound(heightShare * height));
        QCOMPARE(strip.width(), qRound(0.45 * width));
        QCOMPARE(strip.cellCount(), 0);
        // The strip is already built, so it has to pick up the new list by itself.
        results.setListData(tenResults());
        QCOMPARE(strip.cellCount(), 10);
        // The newest cell is wider than the rest. At 1920 it takes 134.4 px and the nine others
        // 76.8 px each, 825.6 px in all, which leaves 38.4 px of the strip's 864 for gaps.
        QCOMPARE(strip.cellRect(0).width(), 0.07 * width);
        for (int i = 1; i < 10; ++i) {
            QCOMPARE(strip.cellRect(i).width(), 0.04 * width);
            QVERIFY(strip.cellRect(i).left() > strip.cellRect(i - 1).right()); // newest at the left
        }
        QVERIFY(
            strip.grab().save(screenshotDir() + QString("/result_strip_%1x%2.png").arg(width).arg(height)));
    }

    // The newest draw's light blinks behind its cell on the page's clock: each change of frame
    // repaints that cell alone, drawn once for each of the light's frames and copied after, and
    // with no draw left to show it stops and the clock with it.
    void resultLightBlinksBehindTheNewestCell() {
        LuckyCardNewController c;
        Lucky12NewResultViewModel results;
        QWidget page;
        // The clock is put on the page before the strip is made as the page's child. The page owns
        // the strip, and the controller and results are declared earlier so that they outlive
        // both.
        FrameClock* clock = FrameClock::install(&page);
        auto* strip = new Lucky12NewResult(&c, &results, &page);
        page.resize(strip->size());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Without results there is no newest cell, so nothing may keep the clock running.
        QVERIFY(!strip->isLightBlinking());
        QVERIFY(!clock->isRunning());
        results.setListData(tenResults());
        QVERIFY(strip->isLightBlinking());
        QVERIFY(clock->isRunning());
        // The cells' pictures come off the UI thread in real time: counted from once they are in.
        QVERIFY(test::spinUntil([] { return PictureStore::instance().busyWorkers() == 0; }));
        // Paints what the arrived pictures asked for, so that those repaints are not counted
        // below.
        QCoreApplication::processEvents();
        test::PaintCounter counter(strip);
        const int drawn = strip->timesDrawn(), lightDrawn = strip->timesLightDrawn();
        for (int i = 0; i < 120; ++i) { // two seconds of frames
            // Each round is one frame: the scheduler fires the clock's tick, and the repaint it
            // asks for is only carried out when the events run. Advancing all the time at once
            // would merge repaints and spoil the count.
            scheduler.advance(clock->interval());
            QCoreApplication::processEvents();
        }
        // Five changes a second over two seconds make about 10 paints; the range leaves room for
        // where the first change falls. Painting on every tick would give about 120.
        QVERIFY2(counter.paints >= 8 && counter.paints <= 11, qPrintable(QString::number(counter.paints)));
        // The cell is widened to whole pixels, since a repaint of a fractional rectangle touches
        // the pixels at its edges too.
        QVERIFY(counter.painted.subtracted(strip->cellRect(0).toAlignedRect()).isEmpty());
        // Each change of the light's frame (five a second) put the newest cell alone into the
        // strip's picture: drawn for a frame not shown before, copied for one shown already.
        QCOMPARE(strip->timesDrawn(), drawn);
        // At least one frame had to be drawn, but fewer than were painted, since frames come round
        // again and are then copied.
        const int byParts = strip->timesLightDrawn() - lightDrawn;
        QVERIFY2(byParts >= 1 && byParts < counter.paints, qPrintable(QString::number(byParts)));
        const int paints = counter.paints;
        for (int i = 0; i < 120; ++i) { // two seconds more: its frames have all been shown
            scheduler.advance(clock->interval());
            QCoreApplication::processEvents();
        }
        // The blinking has gone on for another two seconds, so the unchanged draw count below
        // means copying and not a light that stopped.
        QVERIFY(counter.paints >= paints + 8);
        QCOMPARE(strip->timesLightDrawn() - lightDrawn, byParts);
        // The picture is what drawing the whole strip gives.
        const QImage partly = strip->grab().toImage();
        const QSize size = strip->size();
        // The events run between the two sizes, so the strip is painted at the wider one and
        // cannot go back to the picture it had.
        strip->setFixedSize(size + QSize(2, 0)); // a new size draws it whole
        QCoreApplication::processEvents();
        strip->setFixedSize(size);
        QCoreApplication::processEvents();
        const QImage whole = strip->grab().toImage();
        // Without a whole redraw the comparison below would set the old picture against itself. No
        // time is advanced between the two grabs, so both show the same frame of the light.
        QVERIFY(strip->timesDrawn() > drawn);
        QCOMPARE(partly, whole);
        results.setListData({});
        QVERIFY(!strip->isLightBlinking());
        QVERIFY(!clock->isRunning());
    }

    void resultPictures() {
        LuckyCardNewController c;
        // Card 2 and colour 3 are zero-based places in the image lists, and the jackpot picks the
        // badge. The time is cut to hours and minutes, 16:05:09 giving "16:05".
        const auto pics = lucky_new::picturesOf(c, result(7, 9, 2, 3, 2, "2025-03-14 16:05:09"));
        QCOMPARE(pics.rank, c.rankImages().at(2));
        QCOMPARE(pics.suit, c.suitImages().at(3));
        QCOMPARE(pics.badge, c.getJackpotForIndex(2));
        // Needed besides the comparison above, because two empty optionals are equal.
        QVERIFY(pics.badge.has_value());
        QCOMPARE(pics.time, QString("16:05"));
        // A multiplier without a badge shows none.
        QVERIFY(!lucky_new::picturesOf(c, result(7, 9, 2, 3, 1)).badge);
    }

    void topBar() {
        LuckyCardNewController c;
        Lucky12NewResultViewModel results;
        // The profile made in init(), taken by reference, so the bar and the test work on the same
        // object.
        auto& profile = *root->instance<ProfileViewModel>();
        profile.setBalance(Points::integer(1234));
        profile.setUserName("demo");
        Lucky12NewTop top(&c, &results, &profile);
        top.resize(1920, top.height());
        // Whole points are shown with two decimals as well. The second balance is set on the
        // finished bar, which has to follow it.
        QCOMPARE(top.balanceText(), QString("1234.00"));
        profile.setBalance(Points::decimal(12.5));
        QCOMPARE(top.balanceText(), QString("12.50"));
        QCOMPARE(top.userName(), QString("demo"));
        QCOMPARE(top.lobbyText(), QString("LOBBY :"));
        QCOMPARE(top.periodText(), QString()); // nothing while no results
        results.setListData(tenResults());
        // One past the newest result: the list starts with period 500.
        QCOMPARE(top.periodText(), QString("501"));

        QSignalSpy asks(&top, &Lucky12NewTop::closeRequested);
        top.show();
        QTest::mouseClick(&top, Qt::LeftButton, {}, top.minimizeRect().center().toPoint());
        // Minimizing must not ask to close. The lobby's cross and the bar's own cross each ask
        // once, which makes the 2 below.
        QCOMPARE(asks.count(), 0);
        QTest::mouseClick(&top, Qt::LeftButton, {}, top.lobbyCloseRect().center().toPoint());
        QTest::mouseClick(&top, Qt::LeftButton, {}, top.closeRect().center().toPoint());
        QCOMPARE(asks.count(), 2);
        QVERIFY(top.grab().save(screenshotDir() + "/top_bar.png"));
    }

    void stakeChipPicture_data() {
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("picture");
        for (int a = 1; a <= 4; ++a)
            QTest::addRow("%d", a) << a << "assets/lucky_16/l_c_500.png";
        QTest::newRow("5") << 5 << "assets/lucky_16/l_c_5.png";
        // The picture goes by the step an amount has reached, not by the nearest chip: 499 is one
        // short of 500 and still shows the 100.
        QTest::newRow("499") << 499 << "assets/lucky_16/l_c_100.png";
        QTest::newRow("500") << 500 << "assets/lucky_16/l_c_500.png";
    }
    void stakeChipPicture() {
        QFETCH(int, amount);
        QFETCH(QString, picture);
        QCOMPARE(getBoxDecoration(amount), picture);
    }

    // A veiled button swallows its taps under a translucent white box of its own size.
    void veiledButtonDoesNothing() {
        int taps = 0;
        LuckyNewBtn button("REPEAT", [&] { ++taps; });
        button.show();
        // 0.106 * 1920 is 203.52, rounded to 204.
        QCOMPARE(button.width(), qRound(0.106 * 1920));
        button.setVeiled(true);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 0);
        const QImage veiled = button.grab().toImage();
        // The same button and the same click now count once, so it was the veil that held back the
        // first tap.
        button.setVeiled(false);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
        const QImage plain = button.grab().toImage();
        // Translucent white makes a darker pixel under it lighter. A point near the edge also
        // shows that the veil covers the box and not just the caption.
        const QPoint corner(3, 3);
        QVERIFY(QColor(veiled.pixel(corner)).lightness() > QColor(plain.pixel(corner)).lightness());
    }

    // The ribbon: pink when staked, the green animation for the winner while betting is open
    // and the result shows, else yellow.
    void ribbonRules_data() {
        QTest::addColumn<bool>("staked");
        QTest::addColumn<bool>("winner");
        QTest::addColumn<bool>("resultShowTime");
        QTest::addColumn<bool>("bettingClosed");
        QTest::addColumn<QString>("ribbon");
        QTest::newRow("plain") << false << false << false << false << LuckyNewBoardView::yellowRibbon;
        QTest::newRow("staked") << true << false << false << false << LuckyNewBoardView::pinkRibbon;
        QTest::newRow("winner") << false << true << true << false << LuckyNewBoardView::greenRibbon;
        // A stake comes before a win: the card stays pink although all the conditions for green
        // hold.
        QTest::newRow("staked winner") << true << true << true << false << LuckyNewBoardView::pinkRibbon;
        QTest::newRow("winner, result not shown")
            << false << true << false << false << LuckyNewBoardView::yellowRibbon;
        QTest::newRow("winner, betting closed")
            << false << true << true << true << LuckyNewBoardView::yellowRibbon;
    }
    void ribbonRules() {
        QFETCH(bool, staked);
        QFETCH(bool, winner);
        QFETCH(bool, resultShowTime);
        QFETCH(bool, bettingClosed);
        QFETCH(QString, ribbon);
        QWidget host;
        LuckyCardNewController c;
        Lucky12NewResultViewModel results;
        // A local with a local parent: being declared last, the board is destroyed first and takes
        // itself out of the host, which would otherwise try to delete it.
        LuckyNewBoardView board(&c, &results, &host);
        const int position = 5;
        const int id = c.cards().at(position).id;
        // A card that must not win gets the next id as the win number, wrapping from 12 to 1, so
        // it is always a different card: id 5 gives 6 and id 12 gives 1.
        results.setListData({result(10, winner ? id : (id % 12) + 1, 0, 0, 1)});
        if (staked)
            c.luckyAddBet(id, c.chipValue(), position, PageContext(&board));
        // Makes sure the bet was taken; the ribbon check would otherwise test a card without a
        // stake.
        QCOMPARE(c.cardBets().isEmpty(), !staked);
        c.setResultShowTime(resultShowTime);
        // True means here that betting is closed, whatever the setter's name suggests: the "Play"
        // text goes away with it. It is set after the bet, which is placed first.
        c.setBettingTime(bettingClosed);
        QCOMPARE(board.getRibbonImage(position), ribbon);
        QCOMPARE(board.idleText(), bettingClosed ? QString() : QString("Play"));
        // The winner's ribbon plays while it shows, and only then.
        QCOMPARE(board.isRibbonAnimating(), ribbon == QLatin1String(LuckyNewBoardView::greenRibbon));
        // Paints the board once in each state, though the picture itself is not compared.
        board.grab();
    }

    // Every cell shows its picture whole at the picture's own shape, inside the cell, and what
    // the page draws over a picture stays on it: the ribbon at the card's foot, a row's icon
    // beside (not under) its chip or "Play". At 1920x1080 the column and row pictures have
    // their cells' shape and fill them.
    void picturesFitTheirCells_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("1920x1080") << 1920 << 1080;
        QTest::newRow("1366x768") << 1366 << 768;
        QTest::newRow("1000x700") << 1000 << 700;
    }
    void picturesFitTheirCells() {
        QFETCH(int, width);
        QFETCH(int, height);
        updateScreenMetrics(width, height);
        LuckyCardNewController c;
        LuckyNewBoardView board(&c, nullptr);
        // Half a pixel of slack on each side allows for rounding to the pixel grid.
        const auto inside = [](const QRectF& inner, const QRectF& outer) {
            return outer.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inner);
        };
        // Compares width by height with the picture in the resources. A picture that cannot be
        // loaded fails at the null check, before its zero height is used as a divisor.
        const auto keepsShape = [](const QRectF& shown, const QString& path) {
            const QImage picture(":/" + path);
            return !picture.isNull() &&
                   qAbs(shown.width() / shown.height() - double(picture.width()) / picture.height()) < 0.01;
        };
        for (int i = 0; i < c.cards().size(); ++i) {
            const QRectF picture = board.cardPictureRect(i);
            QVERIFY(inside(picture, board.cardRect(i)));
            QVERIFY(keepsShape(picture, c.cards().at(i).image));
            QVERIFY(inside(board.ribbonRect(i), picture));
            // The ribbon has to sit at the foot of the picture, not of the cell, which can reach
            // further down when the shapes differ.
            QCOMPARE(board.ribbonRect(i).bottom(), picture.bottom());
        }
        for (int col = 0; col < c.columnItems().size(); ++col) {
            const QRectF picture = board.columnPictureRect(col);
            QVERIFY(inside(picture, board.columnRect(col)));
            QVERIFY(keepsShape(picture, c.columnItems().at(col).image));
            QVERIFY(inside(board.columnContentRect(col), picture));
            // Only on this screen do the cells have the shape of their pictures, so only here may
            // less than one pixel be left over in each direction.
            if (width == 1920)
                QVERIFY(qAbs(picture.width() - board.columnRect(col).width()) < 1 &&
                        qAbs(picture.height() - board.columnRect(col).height()) < 1);
        }
        for (int row = 0; row < c.rowItems().size(); ++row) {
            const QRectF picture = board.rowPictureRect(row);
            QVERIFY(inside(picture, board.rowRect(row)));
            QVERIFY(keepsShape(picture, c.rowItems().at(row).image));
            QVERIFY(inside(board.rowContentRect(row), picture));
            QVERIFY(inside(board.rowIconRect(row), picture));
            // The icon ends before the chip or "Play" begins, so the two cannot overlap.
            QVERIFY(board.rowIconRect(row).right() <= board.rowContentRect(row).left());
            if (width == 1920)
                QVERIFY(qAbs(picture.width() - board.rowRect(row).width()) < 1 &&
                        qAbs(picture.height() - board.rowRect(row).height()) < 1);
        }
    }

    // Only the ribbon of a card takes taps; columns and rows take them anywhere. The stakes are
    // painted over the frame, pictures and shadows drawn once, and the board shows what a board
    // drawn afresh shows.
    void tapOnPictureOrRibbon() {
        QWidget host;
        LuckyCardNewController c;
        Lucky12NewResultViewModel results;
        LuckyNewBoardView board(&c, &results, &host);
        host.resize(board.size());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A first paint, so that the frame, pictures and shadows have been drawn before their
        // count is taken as the base.
        board.grab();
        const int fixed = board.timesFixedDrawn();
        QVERIFY(fixed >= 1);
        const QRectF card = board.cardRect(0);
        const QRectF ribbon = board.ribbonRect(0);
        // The slack of 0.01 only absorbs floating-point error where the ribbon touches the card's
        // edge.
        QVERIFY(card.adjusted(-0.01, -0.01, 0.01, 0.01).contains(ribbon));
        QVERIFY(ribbon.top() > card.top());
        // Two pixels below the card's top, on the picture and above the ribbon.
        QTest::mouseClick(&board, Qt::LeftButton, {}, QPointF(card.center().x(), card.top() + 2).toPoint());
        QVERIFY(c.cardBets().isEmpty());
        QTest::mouseClick(&board, Qt::LeftButton, {}, ribbon.center().toPoint());
        QCOMPARE(c.cardBets().size(), 1);
        // The tap stakes the chosen chip's value, and the same amount leaves the 1000 points given
        // in init().
        QCOMPARE(board.cardStake(c.cards().at(0).id), c.chipValue());
        QCOMPARE(root->instance<ProfileViewModel>()->balance().toDouble(), 1000.0 - c.chipValue());
        // Two pixels in from a corner: far from the centre, to show that the whole cell takes the
        // tap, yet clear of an edge that rounding could put outside. The row is tapped at its
        // opposite corner.
        QTest::mouseClick(&board, Qt::LeftButton, {}, board.columnRect(2).topLeft().toPoint() + QPoint(2, 2));
        QVERIFY(board.columnStake(2) > 0);
        QTest::mouseClick(&board, Qt::LeftButton, {},
                          board.rowRect(1).bottomRight().toPoint() - QPoint(2, 2));
        QVERIFY(board.rowStake(1) > 0);
        QVERIFY(host.grab().save(screenshotDir() + "/board_with_bets.png"));
        // Three bets and their repaints later the count is unchanged, so a new stake does not
        // redraw the fixed part.
        QCOMPARE(board.timesFixedDrawn(), fixed);
        // A second board on the same controller finds the stakes there, as they are not kept in
        // the first board. Its grab draws everything anew, so any leftover in the first board's
        // picture would show as a difference.
        LuckyNewBoardView afresh(&c, &results, &host);
        QCOMPARE(afresh.grab().toImage(), board.grab().toImage());
    }

    // The wide-screen switch sets the board's frame and grid values.
    void boardLayoutSwitchesAtWidth1000_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("frameShare");
        QTest::addColumn<double>("rowGapShare");
        QTest::addColumn<double>("aspectFactor");
        QTest::newRow("1920x1080") << 1920 << 1080 << 0.65 << 0.016 << 0.0016;
        // One pixel wider than the next row: the switch lies between 1001 and 1000, and the
        // heights are equal so that only the width can cause it.
        QTest::newRow("1001x700") << 1001 << 700 << 0.65 << 0.016 << 0.0016;
        QTest::newRow("1000x700") << 1000 << 700 << 0.62 << 0.005 << 0.0038;
        QTest::newRow("800x600") << 800 << 600 << 0.62 << 0.005 << 0.0038;
    }
    void boardLayoutSwitchesAtWidth1000() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, frameShare);
        QFETCH(double, rowGapShare);
        QFETCH(double, aspectFactor);
        updateScreenMetrics(width, height);
        LuckyCardNewController c;
        LuckyNewBoardView board(&c, nullptr);
        // The height is a share of the screen's height, the width of its width: 702 px high at
        // 1920x1080 and 434 px at 1000x700.
        QCOMPARE(board.height(), qRound(frameShare * height));
        QCOMPARE(board.width(), qRound(0.54 * width));
        // Four cards to a row: card 1 is to the right of card 0, card 3 ends the row and card 4
        // lies below card 0.
        const QRectF a = board.cardRect(0), b = board.cardRect(4), right = board.cardRect(1);
        QVERIFY(qAbs(b.top() - a.bottom() - rowGapShare * height) < 1e-6);
        QVERIFY(qAbs(right.left() - a.right() - 0.01 * height) < 1e-6);
        // The shape depends on the screen's height: 0.0016 * 1080 gives cards 1.728 times as wide
        // as high, and 0.0038 * 700 gives 2.66.
        QVERIFY(qAbs(a.width() / a.height() - aspectFactor * height) < 1e-6);
        // Four cards and the three gaps between them span 0.38 of the width. At 1920x1080 that is
        // 729.6 px, less 3 * 10.8 px of gaps, so each card is 174.3 px wide and about 100.9 px
        // high.
        QVERIFY(qAbs(board.cardRect(3).right() - a.left() - 0.38 * width) < 1e-6);
    }

    // The button's place in the block is not the number it bets on: places 0 to 3 stand for 4, 5,
    // 8 and 10 cards.
    void randomPicksBetOnThatManyCards_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("count");
        QTest::newRow("4") << 0 << 4;
        QTest::newRow("5") << 1 << 5;
        QTest::newRow("8") << 2 << 8;
        QTest::newRow("10") << 3 << 10;
    }
    void randomPicksBetOnThatManyCards() {
        QFETCH(int, button);
        QFETCH(int, count);
        QWidget host;
        LuckyCardNewController c;
        LuckyNewRandomPicks picks(&c, &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // 268.8 px is rounded to 269; the height comes to 162 px.
        QCOMPARE(picks.size(), QSize(qRound(0.14 * 1920), qRound(0.15 * 1080)));
        QTest::mouseClick(&picks, Qt::LeftButton, {}, picks.buttonRect(button).center().toPoint());
        // Which cards are picked is left to chance, so only their number can be checked.
        QCOMPARE(c.cardBets().size(), count);
    }

    void quitDialogTexts() {
        bool yes = false;
        Luck12NewExitPopUp popUp([&] { yes = true; });
        QCOMPARE(popUp.message(), QString("Are you sure you want quit this game?"));
        QCOMPARE(popUp.titleFont().weight(), QFont::Black);
        QCOMPARE(popUp.messageFont().weight(), QFont::DemiBold);
        popUp.yesButton()->click();
        QVERIFY(yes);
        // The spy is made after the click on yes, so the one request it counts comes from the no
        // button alone.
        QSignalSpy closes(&popUp, &ConfirmationPopUp::closeRequested);
        popUp.noButton()->click();
        QCOMPARE(closes.count(), 1);

        // The label comes back without a parent, so the test has to own it.
        std::unique_ptr<QLabel> text(luck_12_new_exit_pop_up::textWidget(Qt::white, "Play:", 20));
        QCOMPARE(text->text(), QString("Play:"));
        QCOMPARE(text->font().family(), QString("roboto"));
        QCOMPARE(text->font().weight(), QFont::Normal);
        QCOMPARE(text->font().pixelSize(), 20);
        // Alignment is a set of flags that may hold a vertical one too, so the test looks for the
        // left flag and not for equality.
        QVERIFY(text->alignment() & Qt::AlignLeft);
    }
};

// Makes this file a program of its own. The .moc include follows the class because Q_OBJECT is
// used in a .cpp file, and its generated code needs the full class.
QTEST_MAIN(LuckyNewWidgetsTest)
#include "test_lucky_new_widgets.moc"
