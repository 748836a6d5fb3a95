/*
 * Checks shared game parts by moving a manual scheduler forward by hand and then looking at widget
 * state, painted pixels and callback counts. QTest calls init before a test or data row and
 * cleanup after it, so the window, root scope, navigator and page are new for each, while the
 * scheduler and settings live as long as the test object. Requests and animations are driven with
 * scheduler.advance, and a paint is seen once the Qt event loop has also run. Picture loading is
 * waited for in real time with QTRY_VERIFY.
 */
#include "common/async_test.h"
#include "common/paint_counter.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/picture_store.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/card_board/card_board_controller.h"
#include "games/common/round/result_loader.h"
#include "games/common/round/tick_table.h"
#include "games/common/widgets/card_game_page.h"
#include "games/common/widgets/card_page_pictures.h"
#include "games/common/widgets/chip_row.h"
#include "games/common/widgets/multiplier_strip.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vg;

namespace {

// A board configured as a game without a message text (its messages only notify).
class SilentBoard : public CardBoardController {
public:
    // The first list gives the twelve cards in position order, so card 9 is at index 0 and card 1
    // at index 8. The next two split the same cards into three groups of four and four groups of
    // three, each card being in exactly one group of each kind.
    SilentBoard()
        : CardBoardController({{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4},
                               {{9, 10, 11, 12}, {5, 6, 7, 8}, {1, 2, 3, 4}},
                               {{1, 5, 9}, {2, 6, 10}, {3, 7, 11}, {4, 8, 12}},
                               1,
                               false,
                               QStringLiteral("silentboard")},
                              nullptr) {}
    void placed(int gameId, int amount) { m_placed.append({gameId, amount}); }
    QList<QPair<int, int>> m_placed;

protected:
    // The board reports a bet through this hook, and a test reads the recorded pairs afterwards.
    // The amount is narrowed to int, which is enough for the small bets used here.
    void cardBetPlaced(int gameId, qint64 amount) override { placed(gameId, int(amount)); }
};

// A request that takes `duration` of virtual time; counts its starts.
QCoro::Task<> slowRequest(int* started, Millis duration) {
    // Counted before the first suspension, so the counter shows a start while the request is still
    // asleep. The pointer is not touched again after the sleep.
    ++*started;
    co_await env().scheduler->sleep(duration);
}

QString toastText() {
    // The cast gives null for a missing entry as well as for one that is no label, and both read
    // as an empty string. A hidden label reads as empty too, so an old toast is not taken for a
    // current one.
    auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
    return label && !label->isHidden() ? label->text() : QString();
}

// Four chips (their pictures not bundled: drawn plain), the chosen one kept in `chosen`.
ChipRow* chipRow(int* chosen, QWidget* parent) {
    // The choice is an index into the chip list, not a chip value: an index of 2 means the chip of
    // 50. The row reads and writes the caller's int through the pointer, so a test can check a
    // click by looking at its own variable.
    ChipRow::Source source{
        [] {
            QList<ChipRow::Chip> chips;
            for (int v : {5, 10, 50, 100})
                chips.append({QStringLiteral("assets/none/chip_%1.png").arg(v), v});
            return chips;
        },
        [chosen] { return *chosen; },
        [chosen](int index, int) { *chosen = index; },
    };
    return new ChipRow(source, {0.4, 0.06, 0.05, 3, 0.01}, parent);
}

} // namespace

// The shared card board, tick tables and result loader, on virtual time.
class GamesCommonTest : public QObject {
    Q_OBJECT
    ManualScheduler scheduler;
    MemorySettingsStore settings;
    std::unique_ptr<QWidget> window;
    Navigator* nav = nullptr;
    Page* page = nullptr;
    Scope* root = nullptr;

private slots:
    void init() {
        Environment e;
        e.scheduler = &scheduler;
        e.settings = &settings;
        // Installed before the window, scope and navigator are built, so that whatever they start
        // already runs on the manual scheduler.
        installEnvironment(e);
        window = std::make_unique<QWidget>();
        window->resize(1000, 600);
        // The same size as the window, so that layouts derived from the screen and from the widget
        // agree.
        updateScreenMetrics(1000, 600);
        root = new Scope(window.get());
        root->provide<ProfileViewModel>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        window->show();
        // Tests use this page as the parent of their widgets and as the place their callbacks
        // depend on; removing its route is how they make it go away.
        page = new Page;
        nav->push(new Route(Route::Kind::Page, page, "/game"));
    }

    void cleanup() {
        // The window goes first, while the root scope is still registered. Deferred deletions are
        // then delivered by hand, since they would otherwise wait for an event loop and could run
        // in the middle of the next test.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
    }

    // Each animation of the shared widgets runs on its page's clock while it shows, and a frame
    // repaints only what moves; hidden, it leaves the clock at rest.
    void animationsRepaintOnlyWhatMoves_data() {
        QTest::addColumn<QString>("widget");
        QTest::newRow("chip row: the turning chip") << "chips";
        QTest::newRow("loading view: the ring") << "loading";
        QTest::newRow("multiplier strip: itself") << "strip";
    }
    void animationsRepaintOnlyWhatMoves() {
        QFETCH(QString, widget);
        // Installed before the widget is created under the same page, so that the widget runs on
        // the clock whose state is checked below.
        FrameClock* clock = FrameClock::install(page);
        int chosen = 2;
        QWidget* w = nullptr;
        // Both are functions and not values because the area and the running state have to be read
        // again after frames have passed.
        std::function<QRect()> moving;
        std::function<bool()> running;
        if (widget == "chips") {
            auto* row = chipRow(&chosen, page);
            w = row;
            moving = [row] { return row->turningArea(); };
            running = [row] { return row->turnProgress() > 0; };
        } else if (widget == "loading") {
            auto* view = new CardGameLoadingView(new QLabel(QStringLiteral("Loading")), page);
            view->setGeometry(page->rect());
            w = view;
            moving = [view] { return view->ringArea(); };
            running = [view] { return view->spinning(); };
        } else {
            auto* strip = new MultiplierStrip({QStringLiteral("assets/jackpot/2x.png")},
                                              {0.08, 0.03, 0.03, 0.02, 0.002}, page);
            w = strip;
            moving = [strip] { return strip->rect(); };
            running = [strip] { return strip->progress() > 0; };
        }
        w->show();
        // Lets the first full paint happen before counting starts. Otherwise it would be counted
        // as painted area and fail the check that nothing outside the moving part was drawn.
        QCoreApplication::processEvents();
        test::PaintCounter counter(w);
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                // One clock interval at a time, with the events processed after each: Qt merges
                // pending updates, so advancing all the frames at once would give a single paint.
                scheduler.advance(clock->interval());
                QCoreApplication::processEvents();
            }
        };
        run(60);
        QVERIFY(running());
        // Half of the 60 frames is enough, because the chip row draws on every second frame: 60 /
        // 2 = 30.
        QVERIFY2(counter.paints >= 30, qPrintable(QString::number(counter.paints)));
        QVERIFY(!moving().isEmpty());
        QVERIFY(counter.painted.subtracted(moving()).isEmpty());
        // Keeps the check above from being empty: if the moving area were the whole widget,
        // nothing could lie outside it. The strip is exempt because it moves as a whole.
        QVERIFY(moving() != w->rect() || widget == "strip");

        w->hide();
        QVERIFY(!clock->isRunning());
        counter.reset();
        run(60);
        QCOMPARE(counter.paints, 0);
        w->show();
        QVERIFY(clock->isRunning());
        // Deleted while showing, so the clock has to be released by the destruction itself and not
        // by an earlier hide.
        delete w;
        QVERIFY(!clock->isRunning());
    }

    // The chosen chip's turn takes 3 s and goes on from the angle reached when another chip is
    // chosen or the row was hidden meanwhile; its frames then repaint the newly chosen chip alone.
    void chipTurnGoesOnFromTheAngleReached() {
        FrameClock* clock = FrameClock::install(page);
        int chosen = 0;
        ChipRow* row = chipRow(&chosen, page);
        row->show();
        QCOMPARE(row->spinningIndex(), std::optional<int>(0));
        scheduler.advance(Millis(600));
        // 600 ms of a 3000 ms turn is 0.2.
        QCOMPARE(row->turnProgress(), 0.2);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->chipRect(3).center().toPoint());
        QCOMPARE(chosen, 3);
        QCOMPARE(row->spinningIndex(), std::optional<int>(3));
        QCOMPARE(row->turnProgress(), 0.2);
        row->hide();
        scheduler.advance(Millis(900));
        row->show();
        // Time spent hidden counts towards the turn: (600 + 900) / 3000 = 0.5, though no frame was
        // drawn for the last 900 ms.
        QCOMPARE(row->turnProgress(), 0.5);
        // Uses up the full repaint caused by show, which would otherwise count as painting outside
        // the turning chip.
        QCoreApplication::processEvents();
        test::PaintCounter counter(row);
        for (int i = 0; i < 20; ++i) {
            scheduler.advance(clock->interval());
            QCoreApplication::processEvents();
        }
        // Without this lower bound a row that had stopped repainting would pass the checks below.
        // With a step of 2 the upper bound is 20 / 2 + 1 = 11, the extra one allowing for where in
        // the step the counting began.
        QVERIFY(counter.paints > 0);
        // Drawn on every second frame, not on each.
        QVERIFY2(counter.paints <= 20 / ChipRow::turnFrameStep + 1,
                 qPrintable(QString::number(counter.paints)));
        QVERIFY(counter.painted.subtracted(row->turningArea()).isEmpty());
        // Chip 0 was the turning one before the click, so this shows that its area is no longer
        // refreshed.
        QVERIFY(!counter.painted.intersects(row->chipRect(0).toAlignedRect()));
        // Takes off the 20 frames already run, so the total is 600 + 900 + 1500 = 3000 ms whatever
        // the clock's interval is.
        scheduler.advance(Millis(1500) - clock->interval() * 20);
        QCOMPARE(row->turnProgress(), 0.0); // a full turn, upright again
    }

    // A row painted while the store only surveys what it asks for keeps none of the faces it was
    // not given: once they are in, it shows them as a row painted afresh does.
    void chipRowPaintedForASurveyShowsItsPicturesOnceIn() {
        QTemporaryDir dir;
        QList<ChipRow::Chip> chips;
        for (const auto& [value, colour] : {std::pair(5, QColor(Qt::blue)), {10, QColor(Qt::green)}}) {
            QImage face(64, 64, QImage::Format_RGB32);
            face.fill(colour);
            chips.append({dir.filePath(QStringLiteral("chip_%1.png").arg(value)), value});
            QVERIFY(face.save(chips.last().image));
        }
        // An index of -1 chooses no chip, so nothing turns and the two rows can be compared
        // without regard to time. No setter is needed because nothing is clicked.
        const ChipRow::Source source{[chips] { return chips; }, [] { return -1; }, {}};
        const ChipRow::Look look{0.4, 0.06, 0.05, 3, 0.01};
        ChipRow surveyed(source, look, page);
        QList<PictureRequest> wanted;
        {
            // The survey lasts for this block only. The list is copied out before it ends, and the
            // real loading starts after it, when the store no longer just records requests.
            PictureStore::Survey survey;
            pictures::paintUnseen(&surveyed);
            wanted = survey.wanted();
        }
        QCOMPARE(wanted.size(), 2);
        PagePictures prepared(page);
        prepared.want(wanted);
        // Waits on the real event loop; the virtual clock stands still meanwhile.
        QTRY_VERIFY(prepared.isReady());
        const auto drawn = [](QWidget* w) {
            QImage out(w->size(), QImage::Format_ARGB32_Premultiplied);
            out.fill(Qt::transparent);
            // Without the window background flag, pixels the row does not paint stay transparent,
            // so the comparison covers just what the row itself draws.
            w->render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
            return out;
        };
        // Drawn before the fresh row exists, so that nothing the fresh row asks for can help the
        // surveyed one.
        const QImage shown = drawn(&surveyed);
        ChipRow fresh(source, look, page);
        QCOMPARE(shown, drawn(&fresh));
    }

    // The still painting is composed only over the rectangle it adds to the background, yet
    // any region of the page paints as the whole page composed at once would: black under a
    // translucent background, the still painting over it, and nothing outside the region.
    void stillPaintingPaintsAsComposedWhole_data() {
        QTest::addColumn<QRegion>("region");
        QTest::newRow("the whole page") << QRegion(0, 0, 1000, 600);
        QTest::newRow("inside the still part") << QRegion(150, 120, 60, 40);
        QTest::newRow("beside it") << QRegion(600, 300, 200, 100);
        // The still part starts at about (100, 80) and ends near (302, 231). The first rectangle
        // crosses its left, top and bottom edges and the second its right and bottom ones, which
        // also makes the region one that is not a rectangle.
        QTest::newRow("across its edges") << (QRegion(90, 70, 40, 300) + QRegion(250, 200, 200, 50));
    }
    void stillPaintingPaintsAsComposedWhole() {
        QFETCH(QRegion, region);
        QTemporaryDir dir;
        const QString background = dir.filePath(QStringLiteral("background.png"));
        const QString stamp = dir.filePath(QStringLiteral("stamp.png"));
        // Every pixel its own, so that a part copied from a shifted place shows.
        QImage picture(320, 200, QImage::Format_ARGB32);
        // Alpha runs from 128 to 255, so the background is translucent and the black beneath it
        // affects the result.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgba(x % 256, y, (x * 7 + y * 3) % 256, 128 + (x + y) % 128));
        QVERIFY(picture.save(background));
        QVERIFY(picture.copy(0, 0, 90, 70).save(stamp));
        // The fractional position and size make the edges fall between pixels, where a rounding
        // difference between the two ways of composing would show.
        const QRectF where(100.3, 80.6, 201.7, 150.2);
        // Used by the page pictures and by the reference image alike, so a difference can come
        // only from how the parts are put together.
        const auto still = [&](QPainter& p) {
            pictures::draw(p, where, stamp);
            p.setPen(Qt::white);
            p.drawText(where, Qt::AlignCenter, QStringLiteral("12-03-25 04:05:06 PM"));
        };
        page->resize(window->size());
        // The rectangle has to cover all that the still painting touches. Rounding outwards moves
        // the top left corner from (100.3, 80.6) to (100, 80), and the one pixel margin moves it
        // to (99, 79), leaving room for smoothed edges.
        CardPagePictures pictures(
            page, {background, still, [&] { return where.toAlignedRect().adjusted(-1, -1, 1, 1); }, {}, {}});
        pictures.prepare();
        QTRY_VERIFY(pictures.isReady());

        QImage whole(page->size(), QImage::Format_RGB32);
        whole.fill(Qt::black);
        {
            QPainter p(&whole);
            // The final comparison is exact to the pixel, so the reference has to be scaled
            // smoothly as well.
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            pictures::draw(p, page->rect(), background);
            still(p);
        }
        QImage expected(page->size(), QImage::Format_RGB32);
        // Magenta marks pixels that nobody painted. Both images start with it, so a pixel drawn
        // outside the region differs from the expected one.
        expected.fill(Qt::magenta);
        {
            QPainter p(&expected);
            p.setClipRegion(region);
            p.drawImage(0, 0, whole);
        }
        QImage shown(page->size(), QImage::Format_RGB32);
        shown.fill(Qt::magenta);
        {
            // The painter gets no clip here: keeping inside the region is left to paint, and that
            // is part of what is tested.
            QPainter p(&shown);
            QVERIFY(pictures.paint(p, region));
        }
        QCOMPARE(shown, expected);
    }

    void tableRunsTheTickRowInOrder() {
        QStringList ran;
        TickTable t;
        // Two rows share the pair (1, 10) with a row for (2, 10) between them. Both have to be
        // kept and run in the order they were added, skipping the one in between.
        t.on(1, 10, [&](const PageContext&) { ran << "a"; })
            .on(2, 10, [&](const PageContext&) { ran << "draw"; })
            .on(1, 10, [&](const PageContext&) { ran << "b"; });
        QVERIFY(t.run(1, 10, PageContext(page)));
        QCOMPARE(ran, QStringList({"a", "b"}));
        // A pair without a row returns false and runs nothing. The swapped pair (10, 1) shows that
        // the order of the two numbers matters.
        QVERIFY(!t.run(1, 9, PageContext(page)));
        QVERIFY(!t.run(10, 1, PageContext(page)));
        QCOMPARE(ran.size(), 2);
        QCOMPARE(t.rowCount(), 3);
    }

    void endOfFrameNeedsThePageStillStanding() {
        int ran = 0;
        QObject context;
        atEndOfFrame(&context, PageContext(page), [&](PageContext p) {
            QVERIFY(p.alive());
            ++ran;
        });
        QCOMPARE(ran, 0);
        // Advancing by zero runs what is already due without moving the time. The check before it
        // shows that the action is not run inside the call that schedules it.
        scheduler.advance(Millis(0));
        QCOMPARE(ran, 1);

        atEndOfFrame(&context, PageContext(page), [&](PageContext) { ++ran; });
        // The context object is still alive here, so it is the loss of the page alone that keeps
        // the second action from running.
        nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/other"));
        scheduler.advance(Millis(1));
        QCOMPARE(ran, 1);
    }

    // A kind asked for again while in flight (scheduled or under way) starts nothing; other
    // kinds run alongside; a kind is free again once its request has ended, whether it ran,
    // failed to start or found its page gone.
    void tickRequestsStartOneOfEachKind() {
        QObject context;
        TickRequests requests;
        int claims = 0, loads = 0;
        // The scheduler is shared by all tests of the class and may still hold actions from
        // earlier ones, so the count is taken as a difference.
        const int pendingBefore = scheduler.pending();
        const auto claim = [&](const PageContext&) { return slowRequest(&claims, std::chrono::seconds(1)); };
        const auto load = [&](const PageContext&) { return slowRequest(&loads, std::chrono::seconds(5)); };
        for (int i = 0; i < 500; ++i) {
            requests.startAtEndOfFrame(&context, "claim", PageContext(page), claim);
            requests.startAtEndOfFrame(&context, "result", PageContext(page), load);
        }
        QCOMPARE(requests.inFlightCount(), 2);
        // One end-of-frame action per kind, not one per tick.
        QCOMPARE(scheduler.pending() - pendingBefore, 2);
        scheduler.advance(Millis(0));
        QCOMPARE(claims, 1);
        QCOMPARE(loads, 1);
        // The claim is now asleep in its one second, no longer waiting for the end of the frame,
        // and still blocks another of its kind.
        QVERIFY(!requests.startAtEndOfFrame(&context, "claim", PageContext(page), claim));
        // At 1 s the claim ends while the load has 4 s left, so one kind becomes free and the
        // other stays taken.
        scheduler.advance(std::chrono::seconds(1));
        QVERIFY(!requests.inFlight("claim"));
        QVERIFY(requests.inFlight("result"));
        QVERIFY(requests.startAtEndOfFrame(&context, "claim", PageContext(page), claim));
        // The second claim starts at 1 s and ends at 2 s, and the load ends at 5 s, so at 6 s
        // nothing is in flight.
        scheduler.advance(std::chrono::seconds(5));
        QCOMPARE(claims, 2);
        QCOMPARE(loads, 1);
        QCOMPARE(requests.inFlightCount(), 0);

        // A start that throws, and a page gone by the end of the frame, free the kind too.
        requests.startAtEndOfFrame(&context, "claim", PageContext(page),
                                   [](const PageContext&) -> QCoro::Task<> { throw LookupError("none"); });
        scheduler.advance(Millis(0));
        QCOMPARE(requests.inFlightCount(), 0);
        requests.startAtEndOfFrame(&context, "claim", PageContext(page), claim);
        nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/other"));
        scheduler.advance(Millis(0));
        QCOMPARE(claims, 2);
        QCOMPARE(requests.inFlightCount(), 0);
    }

    // A request may outlive the game that started it.
    void tickRequestOutlivesItsGame() {
        int loads = 0;
        {
            // Both objects are destroyed at the end of the block while the request still sleeps.
            // The counter is declared outside it because the request writes to it.
            QObject context;
            TickRequests requests;
            requests.startAtEndOfFrame(&context, "result", PageContext(page), [&](const PageContext&) {
                return slowRequest(&loads, std::chrono::seconds(1));
            });
            scheduler.advance(Millis(0));
        }
        // The sleep ends after its owner is gone, so finishing the request must not reach back
        // into the destroyed TickRequests.
        scheduler.advance(std::chrono::seconds(2));
        QCOMPARE(loads, 1);
    }

    void messageWithoutTextOnlyNotifies() {
        SilentBoard b;
        QSignalSpy changed(&b, &Observable::changed);
        b.setData(5, 1);
        QVERIFY(!b.isPlayAllowed());
        QVERIFY(b.message().isEmpty());
        QCOMPARE(changed.count(), 2);
        // Two notifications come from the call itself; the third is scheduled and arrives within
        // the next two seconds of virtual time.
        scheduler.advance(std::chrono::seconds(2));
        QCOMPARE(changed.count(), 3);
    }

    void gameSeesEachSingleCardBet() {
        SilentBoard b;
        appInstance<ProfileViewModel>().setBalance(Points::decimal(10.5));
        QCOMPARE(b.chipValue(), 1);
        // The bet of 10 leaves 10.5 - 10 = 0.5, too little for the next bet of 1. The board has
        // three rows, so row 7 places nothing, and neither refused call reaches the hook or
        // changes the balance.
        b.luckyAddBet(9, 10, 0, PageContext(page));
        b.luckyAddBet(1, 1, 8, PageContext(page)); // 0.5 left: refused
        b.addRowBet(PageContext(page), 7);         // no such row
        QCOMPARE(b.m_placed, (QList<QPair<int, int>>{{9, 10}}));
        QCOMPARE(appInstance<ProfileViewModel>().balance().toDouble(), 0.5);
    }

    void amountsAndIntegers() {
        QCOMPARE(winAmountText(150), QString::fromUtf8("\u20B9150.00"));
        // A number counts as an integer only without a fraction. Text is not converted even when
        // it holds digits, and a null value gives no result, so callers can tell a missing number
        // from zero.
        QCOMPARE(jsonInteger(QJsonValue(qint64(7))), std::optional<qint64>(7));
        QCOMPARE(jsonInteger(QJsonValue(12.5)), std::nullopt);
        QCOMPARE(jsonInteger(QJsonValue("7")), std::nullopt);
        QCOMPARE(jsonInteger(QJsonValue()), std::nullopt);
    }

    // The loader on a fetch that fails: one toast, the earlier state kept.
    void failedFetchShowsOneError() {
        SilentBoard board;
        bool loading = false;
        int notified = 0;
        ResultLoad load;
        load.place = PageContext(page);
        load.shouldInitialLoading = true;
        load.controllerOf = [&](const PageContext&) -> CardBoardController* { return &board; };
        // The co_return is never reached, but it makes the lambda a coroutine. The exception is
        // therefore kept in the task and appears when the task is awaited, as with a real fetch,
        // and not when fetch is called.
        load.fetch = []() -> QCoro::Task<DrawResultAnswer> {
            throw std::runtime_error("refused");
            co_return DrawResultAnswer{};
        };
        load.setLoading = [&](bool f) { loading = f; };
        load.notify = [&] { ++notified; };
        load.canShowDialogue = [] { return false; };
        load.setCanShowDialogue = [](bool) {};
        // Fails the test if the loader goes on to the result handling after the fetch has thrown.
        load.setWinAmount = [](int) { QFAIL("no win amount on a failure"); };
        load.showWinPopUp = [](PageContext, qint64) -> QCoro::Task<> { co_return; };
        QObject guard;
        test::runTask(runResultLoad(&guard, load));
        // The flag began as false, so the loader must have switched it on for the initial load,
        // and the failure leaves it on.
        QVERIFY(loading);
        QCOMPARE(toastText(), QString("An error occurred"));
        QVERIFY(notified >= 2);
    }
};

// With Qt Widgets in use this macro creates a QApplication, which the widgets above need. The
// generated moc code is included after it because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_MAIN(GamesCommonTest)
#include "test_games_common.moc"
