#include "app/first_frame.h"
#include "app/my_app.h"
#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/picture_store.h"
#include "framework/scheduler.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/backend_modules.h"
#include "platform/lazy_backends.h"
#include "platform/settings_store.h"
#include "shell/splash_screen.h"

#include <QPainter>
#include <QPointer>
#include <QtTest>

using namespace vg;

namespace {

// One printer, "desk", that takes every job.
class DeskPort final : public PrinterPort {
public:
    QCoro::Task<QStringList> listPrinters() override { co_return QStringList{QStringLiteral("desk")}; }
    QCoro::Task<> sendRaw(QString printer, QByteArray bytes) override {
        if (printer != QLatin1String("desk") || bytes.isEmpty())
            throw PrintError(QStringLiteral("wrong job"));
        co_return;
    }
};

// Paints every pixel of itself, so the window beneath is not painted.
class OpaquePage final : public QWidget {
public:
    explicit OpaquePage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkGreen); }
};

// Backends made through counting factories; each factory fails while `fail` is set.
struct CountedBackends {
    int audioMade = 0;
    int portsMade = 0;
    bool fail = false;
    LazyAudioBackend audio{[this]() -> std::unique_ptr<AudioBackend> {
        ++audioMade;
        if (fail)
            throw AudioError("no sound here");
        return std::make_unique<FakeAudioBackend>();
    }};
    LazyPrinterPort printers{[this]() -> std::unique_ptr<PrinterPort> {
        ++portsMade;
        if (fail)
            throw PrintError(QStringLiteral("no printing here"));
        return std::make_unique<DeskPort>();
    }};
};

QString failureOf(const std::function<void()>& use) {
    try {
        use();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT

private slots:
    void init() { installEnvironment(Environment{}); }
    void cleanupTestCase() { installEnvironment(Environment{}); }

    // Made on the first use or preparation and never again, a failed factory included.
    void backendsAreMadeOnce_data() {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("prepareFirst");
        QTest::newRow("used") << false << false;
        QTest::newRow("prepared, then used") << false << true;
        QTest::newRow("failing, used") << true << false;
        QTest::newRow("failing, prepared") << true << true;
    }
    void backendsAreMadeOnce() {
        QFETCH(bool, fail);
        QFETCH(bool, prepareFirst);
        ManualScheduler scheduler;
        Environment e;
        e.scheduler = &scheduler;
        installEnvironment(e);

        CountedBackends b;
        b.fail = fail;
        QCOMPARE(b.audioMade + b.portsMade, 0);
        QVERIFY(!b.audio.made() && !b.printers.made());
        if (prepareFirst) {
            b.audio.prepare();
            b.printers.prepare();
            QCOMPARE(b.audioMade, 1);
            QCOMPARE(b.portsMade, 1);
        }
        for (int i = 0; i < 2; ++i) {
            const QString sound = failureOf([&] { QVERIFY(b.audio.createPlayer() != nullptr); });
            const QString listing = failureOf([&] {
                QCOMPARE(test::runTask(b.printers.listPrinters()), QStringList{QStringLiteral("desk")});
            });
            const QString job = failureOf([&] { test::runTask(b.printers.sendRaw("desk", "ticket")); });
            if (fail) {
                QVERIFY2(sound.contains(QLatin1String("no sound here")), qPrintable(sound));
                QVERIFY2(listing.contains(QLatin1String("no printing here")), qPrintable(listing));
                QVERIFY2(job.contains(QLatin1String("no printing here")), qPrintable(job));
            } else {
                QCOMPARE(sound + listing + job, QString());
            }
        }
        QCOMPARE(b.audioMade, 1);
        QCOMPARE(b.portsMade, 1);
    }

    // After the window's first paint, whichever widget it paints, once, and only while the
    // context lives; another window's paint does not count.
    void afterFirstFrameRunsOnceTheFrameIsOut_data() {
        QTest::addColumn<bool>("coveredByOpaqueChild");
        QTest::newRow("the window paints") << false;
        QTest::newRow("an opaque child covers it") << true;
    }
    void afterFirstFrameRunsOnceTheFrameIsOut() {
        QFETCH(bool, coveredByOpaqueChild);
        QWidget window;
        window.resize(200, 100);
        if (coveredByOpaqueChild) {
            auto* page = new OpaquePage(&window);
            page->setGeometry(window.rect());
        }
        int runs = 0;
        afterFirstFrame(&window, &window, [&] { ++runs; });
        auto* gone = new QObject;
        int orphanRuns = 0;
        afterFirstFrame(&window, gone, [&] { ++orphanRuns; });
        delete gone;

        QWidget other;
        other.resize(100, 100);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTest::qWait(50);
        QCOMPARE(runs, 0);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(runs, 1);
        window.repaint();
        window.update();
        QTest::qWait(50);
        QCOMPARE(runs, 1);
        QCOMPARE(orphanRuns, 0);
    }

    // The root on screen with its splash painted has asked for neither sound nor printing.
    void firstFrameNeedsNoBackend() {
        ManualScheduler scheduler;
        SystemClock clock;
        MemorySettingsStore settings;
        CountedBackends b;
        Environment e;
        e.scheduler = &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &b.audio;
        e.printers = &b.printers;
        installEnvironment(e);

        {
            MyApp root;
            root.resize(800, 600);
            bool painted = false;
            afterFirstFrame(&root, &root, [&] { painted = true; });
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            // The splash's own start (its session check: no one is signed in) runs as well.
            QTRY_VERIFY([&] {
                scheduler.advance(Millis(0));
                return painted;
            }());
            QVERIFY(root.findChild<QWidget*>(QStringLiteral("splash")));
            QCOMPARE(b.audioMade, 0);
            QCOMPARE(b.portsMade, 0);
            // Its 3 s end on the login page, so that nothing is left waiting.
            scheduler.advance(Millis(3000));
            QTRY_VERIFY(root.findChild<QWidget*>(QStringLiteral("login")));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program's modules, loaded as the program loads them: they use its environment, and
    // their failures reach the program as the errors it catches.
    void modulesWorkThroughTheProgramsEnvironment() {
        ManualScheduler scheduler;
        Environment e;
        e.scheduler = &scheduler;
        installEnvironment(e);

        std::unique_ptr<AudioBackend> audio =
            loadAudioModule(QStringLiteral(VG_MODULE_DIR "/libvg_qt_audio.so"));
        QVERIFY(audio);
        std::unique_ptr<AudioPlayer> player = audio->createPlayer();
        QVERIFY(player);
        const QString sound =
            failureOf([&] { test::runTask(player->setAsset(QStringLiteral("assets/none.mp3"))); });
        QVERIFY2(sound.contains(QLatin1String("none.mp3")), qPrintable(sound));
        player->release();
        player.reset();

        // Nothing listens on the discard port: the listing fails as a print error.
        qputenv("CUPS_SERVER", "127.0.0.1:9");
        std::unique_ptr<PrinterPort> printers =
            loadPrinterModule(QStringLiteral(VG_MODULE_DIR "/libvg_cups_printing.so"));
        QVERIFY(printers);
        bool printError = false;
        try {
            test::runTask(printers->listPrinters());
        } catch (const PrintError& error) {
            printError = error.reason().contains(QLatin1String("127.0.0.1"));
        }
        QVERIFY(printError);
        qunsetenv("CUPS_SERVER");
    }

    // The pictures decoded ahead are what a splash showing them at their size paints; at another
    // size the splash has the store decode its own. Covered by the next page, it holds neither.
    void splashPaintsThePrefetchedBackground_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("storeDecodes");
        QTest::newRow("the background's size") << QSize(1920, 1080) << 0;
        QTest::newRow("smaller") << QSize(800, 600) << 1; // the logo still fits
        QTest::newRow("smaller than the logo") << QSize(400, 200) << 2;
    }
    void splashPaintsThePrefetchedBackground() {
        QFETCH(QSize, size);
        QFETCH(int, storeDecodes);
        const QImage background = QImage(QStringLiteral(":/assets/bg_plain.png"));
        QCOMPARE(background.size(), QSize(1920, 1080));

        SplashScreen::prefetchPictures();
        const int before = PictureStore::instance().decodeCount();
        SplashScreen splash;
        splash.resize(size);
        const QImage shot = splash.grab().toImage();
        QCOMPARE(PictureStore::instance().decodeCount() - before, storeDecodes);
        if (size == background.size())
            QCOMPARE(shot.pixel(3, 3), background.pixel(3, 3));
        else
            QVERIFY(shot.pixel(3, 3) != qRgb(0, 0, 0));
        splash.show();
        splash.hide();
        QVERIFY(!splash.showsPicturesDecodedAhead());
        QCOMPARE(PictureStore::instance().heldBytesOnlyBeneath(&splash), 0);
    }

    void missingModulesFailAsTheirBackendsDo() {
        const QString nowhere = QStringLiteral(VG_MODULE_DIR "/libvg_none.so");
        QVERIFY_THROWS_EXCEPTION(AudioError, loadAudioModule(nowhere));
        QVERIFY_THROWS_EXCEPTION(PrintError, loadPrinterModule(nowhere));
    }
};

QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
