#include "common/largest_allocation.h"
#include "common/paint_counter.h"
#include "common/wheel_stage.h"
#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/wheel/wheel_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace vg;
using std::chrono::milliseconds;

namespace {
using test::sameAngle;

WheelWidget::Look standIn() {
    return {QStringLiteral("assets/none/no_such_wheel.png"), {"A", "B", "C", "D"}};
}

WheelWidget::Look pictured() {
    return {QStringLiteral("assets/lucky_12/12_first_wheel.png"), {}};
}

// A page that paints its picture under its children, only where they need it, as the game
// pages do.
class PicturedPage : public QWidget {
public:
    PicturedPage() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        pictures::drawPart(p, rect(), QStringLiteral("assets/lucky_16/lucky_bg.png"), e->rect());
    }
};

// A page with its own frame clock, shown, holding one wheel.
template <class Page = QWidget> struct WheelPage {
    Page page;
    FrameClock* clock = FrameClock::install(&page);
    WheelWidget* wheel;
    WheelPage(WheelWidget::Look look, double size) {
        wheel = new WheelWidget(WheelConfig::rankWheel(), std::move(look), size, &page);
        page.resize(wheel->size() + QSize(20, 20));
        page.show();
    }
};
} // namespace

class TestWheelWidget : public QObject {
    Q_OBJECT

    ManualScheduler* m_scheduler = nullptr;

private slots:
    void init() {
        updateScreenMetrics(1280, 720);
        m_scheduler = new ManualScheduler;
        Environment e;
        e.scheduler = m_scheduler;
        installEnvironment(e);
    }
    void cleanup() {
        installEnvironment({});
        delete m_scheduler;
        m_scheduler = nullptr;
    }

    // What is painted after landing is the rest angle of the index landed on.
    void paintsTheRestAngleAfterLanding_data() {
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("index");
        for (int i : {0, 1, 5, 11})
            QTest::addRow("12 segments, %d", i) << 12 << i;
        QTest::newRow("10 segments, 9") << 10 << 9;
        QTest::newRow("16 segments, 8") << 16 << 8;
    }
    void paintsTheRestAngleAfterLanding() {
        QFETCH(int, segments);
        QFETCH(int, index);
        WheelConfig config;
        config.segmentCount = segments;
        WheelWidget w(config, standIn(), 200);
        QVERIFY(!w.hasImage());
        w.machine().stopWheel(index);
        m_scheduler->advance(milliseconds(5000));
        QVERIFY(!w.machine().isSpinning());
        w.grab();
        QVERIFY2(sameAngle(w.paintedRotation(), wheelRestAngleDegrees(index, segments)),
                 qPrintable(QString::number(w.paintedRotation())));
    }

    // Mid-spin the painter draws the machine's turn of that moment.
    void paintsTheTurnOfTheMoment() {
        WheelWidget w(WheelConfig::rankWheel(), standIn(), 120);
        w.machine().startWheel();
        m_scheduler->advance(milliseconds(900 * 2 + 300));
        w.grab();
        QVERIFY(sameAngle(w.paintedRotation(), 120.0));
    }

    // Under a ring mask, as the pages give their wheels, the frames of a turn leave on screen what
    // a fresh paint shows, and none allocates the engine's layout of the whole ring at once
    // (megabytes, on every frame).
    void turnsUnderARing() {
        WheelPage<PicturedPage> stage(pictured(), 400);
        QRegion ring(-1, -1, 402, 402, QRegion::Ellipse);
        ring -= QRegion(100, 100, 200, 200, QRegion::Ellipse);
        stage.wheel->setMask(ring);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.page));
        QCoreApplication::processEvents();
        stage.wheel->machine().startWheel();
        test::PaintCounter counter(stage.wheel);
        std::size_t largest = 0;
        for (int i = 0; i < 20; ++i) {
            m_scheduler->advance(stage.clock->interval());
            if (const auto frame = test::largestAllocationDuring([] { QCoreApplication::processEvents(); }))
                largest = std::max(largest, *frame);
        }
        QVERIFY(counter.paints >= 10);
        QVERIFY2(largest <= 128 * 1024, qPrintable(QStringLiteral("%1 bytes at once").arg(largest)));
        const QImage fresh = stage.page.grab().toImage();
        QCOMPARE(
            stage.page.screen()->grabWindow(stage.page.winId()).toImage().convertToFormat(fresh.format()),
            fresh);
    }

    // The frame timer runs only while a phase runs, and stops for good once the wheel is down.
    void framesOnlyWhileTurning() {
        WheelWidget w(WheelConfig::suitWheel(), standIn(), 100);
        QVERIFY(!w.framesRunning());
        w.machine().stopWheel(2);
        QVERIFY(w.framesRunning());
        m_scheduler->advance(milliseconds(5000));
        QVERIFY(!w.machine().isAnimating());
        QTRY_VERIFY(!w.framesRunning()); // the next frame sees the rest and stops
        w.machine().startWheel();
        QVERIFY(w.framesRunning());
        w.dispose();
        QVERIFY(w.isDisposed());
        QVERIFY(!w.framesRunning());
        w.machine().startWheel();
        QVERIFY(!w.framesRunning());
    }

    // The wheel repaints on the page's clock only while it turns: at rest it is off the clock and
    // nothing repaints it, whatever time passes.
    void repaintsOnlyWhileTurning_data() {
        QTest::addColumn<bool>("withPicture");
        QTest::newRow("picture") << true;
        QTest::newRow("stand-in") << false;
    }
    void repaintsOnlyWhileTurning() {
        QFETCH(bool, withPicture);
        WheelPage stage(withPicture ? pictured() : standIn(), 200);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.page));
        QCOMPARE(stage.wheel->hasImage(), withPicture);
        test::PaintCounter counter(stage.wheel);
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                m_scheduler->advance(stage.clock->interval());
                QCoreApplication::processEvents();
            }
        };
        run(30);
        QCOMPARE(counter.paints, 0); // resting from the start
        QVERIFY(!stage.clock->isRunning());

        stage.wheel->machine().stopWheel(4);
        QVERIFY(stage.clock->isRunning());
        run(60);
        QVERIFY2(counter.paints >= 50, qPrintable(QString::number(counter.paints))); // about one a frame
        run(300);                                                                    // long past the landing
        QVERIFY(!stage.wheel->machine().isSpinning());
        QVERIFY(!stage.clock->isRunning());
        QCOMPARE(stage.clock->subscriberCount(), 0);
        QVERIFY(sameAngle(stage.wheel->paintedRotation(), wheelRestAngleDegrees(4, 12)));
        counter.reset();
        run(120);
        QCOMPARE(counter.paints, 0);
    }

    // A picture wider than high shows its middle square, inside the same clear margin.
    void widePictureShowsItsMiddle() {
        QTemporaryDir dir;
        QImage thirds(300, 100, QImage::Format_ARGB32);
        for (int x = 0; x < 300; ++x)
            for (int y = 0; y < 100; ++y)
                thirds.setPixelColor(x, y, x < 100 ? Qt::red : x < 200 ? Qt::blue : Qt::green);
        const QString path = dir.filePath(QStringLiteral("thirds.png"));
        QVERIFY(thirds.save(path));
        WheelPage stage(WheelWidget::Look{path, {}}, 50);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.page));
        const QImage shown = stage.wheel->shownImage().toImage().convertToFormat(QImage::Format_ARGB32);
        constexpr int margin = WheelWidget::pictureMargin;
        const int side = int(std::lround(50 * stage.wheel->devicePixelRatioF()));
        QCOMPARE(shown.size(), QSize(side + 2 * margin, side + 2 * margin));
        for (int i = 0; i < shown.width(); ++i)
            for (const QPoint at :
                 {QPoint(i, 0), QPoint(0, i), QPoint(i, shown.height() - 1), QPoint(shown.width() - 1, i)})
                QCOMPARE(qAlpha(shown.pixel(at)), 0);
        for (const QPoint at : {QPoint(margin + 2, shown.height() / 2), QPoint(shown.width() / 2, margin),
                                QPoint(shown.width() - margin - 3, shown.height() / 2)})
            QCOMPARE(shown.pixelColor(at), QColor(Qt::blue));
    }

    // The picture is decoded once, cover-fitted at the wheel's own square in device pixels, and
    // every frame of a spin draws that one pixmap; a new size decodes once more.
    void pictureDecodedOnceAtTheSquare_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("side");
        QTest::newRow("whole pixels") << 384.0 << 384;
        QTest::newRow("fraction") << 230.4 << 231;
        QTest::newRow("larger than the file") << 700.0 << 700;
    }
    void pictureDecodedOnceAtTheSquare() {
        QFETCH(double, size);
        QFETCH(int, side);
        PictureStore& store = PictureStore::instance();
        const int before = store.decodeCount();
        {
            WheelPage stage(pictured(), size);
            QVERIFY(QTest::qWaitForWindowExposed(&stage.page));
            const qreal dpr = stage.wheel->devicePixelRatioF();
            stage.wheel->machine().startWheel();
            for (int i = 0; i < 40; ++i) {
                m_scheduler->advance(stage.clock->interval());
                QCoreApplication::processEvents();
            }
            constexpr int margin = WheelWidget::pictureMargin;
            const QSize square = QSize(side, side) * dpr;
            const QPixmap shown = stage.wheel->shownImage();
            QCOMPARE(shown.size(), square + QSize(2 * margin, 2 * margin));
            QCOMPARE(stage.wheel->size(), QSize(side, side));
            QCOMPARE(store.decodeCount(), before + 1);
            QVERIFY(store.holds(pictured().image, square, margin));
            // What is drawn is the store's own pixmap, not a copy beside it.
            QCOMPARE(shown.cacheKey(), store.picture(pictured().image, square, nullptr, margin).cacheKey());
            QVERIFY((stage.wheel->pictureRequest() == PictureRequest{pictured().image, square, margin}));
            stage.wheel->setWheelSize(size / 2);
            stage.wheel->grab();
            QCOMPARE(stage.wheel->shownImage().width(), stage.wheel->width() * dpr + 2 * margin);
            QCOMPARE(store.decodeCount(), before + 2);
        }
        // Gone with the wheel.
        QVERIFY(!store.holds(pictured().image, QSize(side, side), WheelWidget::pictureMargin));
    }

    // The size is the side of the square; a size that is no number gives an empty wheel.
    void sizeIsTheSquaresSide_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("side");
        QTest::newRow("30 % of 1280") << 0.30 * 1280 << 384;
        QTest::newRow("fraction rounds up") << 230.4 << 231;
        QTest::newRow("negative") << -5.0 << 0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0;
    }
    void sizeIsTheSquaresSide() {
        QFETCH(double, size);
        QFETCH(int, side);
        WheelWidget w(WheelConfig::rankWheel(), standIn(), size);
        QCOMPARE(w.size(), QSize(side, side));
        w.setWheelSize(50);
        QCOMPARE(w.size(), QSize(50, 50));
        w.setWheelSize(size);
        QCOMPARE(w.size(), QSize(side, side));
        w.grab(); // an empty wheel paints nothing and does not fail
    }

    // Without its picture the wheel draws its segments so that the label of the index it rests
    // on stands under the pointer at 12 o'clock.
    void standInShowsTheRestingSegmentAtTheTop() {
        WheelConfig config;
        config.segmentCount = 4;
        WheelWidget a(config, standIn(), 200);
        WheelWidget b(config, standIn(), 200);
        a.machine().restAtAfterDelay(1);
        b.machine().restAtAfterDelay(2);
        m_scheduler->advance(milliseconds(2000));
        const QImage ia = a.grab().toImage();
        const QImage ib = b.grab().toImage();
        // Four segments in four colours: the top of each wheel shows its own segment's colour.
        const QPoint top(100, 50); // inside the top segment, below its label
        QVERIFY(ia.pixelColor(top) != ib.pixelColor(top));
        WheelWidget c(config, standIn(), 200); // at rest on 0
        const QImage ic = c.grab().toImage();
        QVERIFY(ic.pixelColor(top) != ia.pixelColor(top));
        QVERIFY(ic.pixelColor(top) != ib.pixelColor(top));
    }
};

QTEST_MAIN(TestWheelWidget)
#include "test_wheel_widget.moc"
