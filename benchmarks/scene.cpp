// The in-process figures: the real root against the stand-in server (the end-to-end stage),
// in the lobby and on each game page. Each value goes out as a "key value" line.
#include "scene.h"

#include "pages.h"
#include "probes.h"

#include "framework/picture_store.h"
#include "games/common/wheel/wheel_widget.h"
#include "shell/marquee.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

namespace vg::bench {

namespace {

const SceneOptions* g_options = nullptr;

void put(const QString& key, double value) {
    QFile file(g_options->out);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(key.toUtf8() + ' ' + QByteArray::number(value, 'g', 10) + '\n');
}

// Runs the event loop for `ms` without polling, so the wait itself costs no CPU.
void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds, checked once now and whenever `sender` emits
// `signal` (it may consume what it checks); false after `limitMs`.
template <class Sender, class Signal, class Done>
bool waitOn(Sender* sender, Signal signal, Done done, int limitMs) {
    if (done())
        return true;
    bool held = false;
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, [&] {
        if (!held && done()) {
            held = true;
            loop.quit();
        }
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return held;
}

// Counts the update requests the top-level window handles (each one paints and flushes what
// is dirty) and, while timing, how long each took to handle.
class WindowFrames final : public QObject {
public:
    explicit WindowFrames(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    ~WindowFrames() override {
        if (m_window)
            m_window->removeEventFilter(this);
    }

    int updateRequests = 0;
    // Frames are timed while this holds.
    std::function<bool()> timing;
    QList<double> frameMs;
    // Told of each timed frame before it is handled (true) and after (false), with its time.
    std::function<void(bool before, double ms)> onFrame;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest || watched != m_window)
            return false;
        ++updateRequests;
        if (!timing || !timing())
            return false;
        if (onFrame)
            onFrame(true, 0);
        const qint64 start = monotonicNs();
        // Handled here so that the whole of it, paint and flush, falls inside the timing.
        static_cast<QObject*>(m_window.data())->event(event);
        frameMs.append(double(monotonicNs() - start) / 1e6);
        if (onFrame)
            onFrame(false, frameMs.last());
        return true;
    }

private:
    QPointer<QWidget> m_window;
};

// Paint events by widget (class and object name) and the pixels they covered: where an idle
// window's CPU goes.
class PaintCensus final : public QObject {
public:
    PaintCensus() { qApp->installEventFilter(this); }
    ~PaintCensus() override { qApp->removeEventFilter(this); }
    struct Tally {
        int paints = 0;
        qint64 pixels = 0;
        QRect last; // the latest paint's bounds, in the window
    };
    QMap<QString, Tally> tallies;

    void print(const QString& key) const {
        for (auto it = tallies.cbegin(); it != tallies.cend(); ++it)
            std::fprintf(stderr, "census %s %s: %d paints, %lld px, last %d,%d %dx%d\n", qPrintable(key),
                         qPrintable(it.key()), it->paints, it->pixels, it->last.x(), it->last.y(),
                         it->last.width(), it->last.height());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            Tally& t = tallies[QString::fromLatin1(watched->metaObject()->className()) + '/' +
                               watched->objectName()];
            ++t.paints;
            const QRegion& region = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& r : region)
                t.pixels += qint64(r.width()) * r.height();
            auto* w = static_cast<QWidget*>(watched);
            t.last = region.boundingRect().translated(w->mapTo(w->window(), QPoint(0, 0)));
        }
        return false;
    }
};

// One pixmap of the wheel's size turned by an angle, smoothly: the least a turning wheel costs.
class TurnedPixmapWidget final : public QWidget {
public:
    TurnedPixmapWidget(QPixmap picture, std::function<double()> degrees)
        : m_picture(std::move(picture)), m_degrees(std::move(degrees)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(m_picture.deviceIndependentSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF side = m_picture.deviceIndependentSize();
        p.translate(side.width() / 2, side.height() / 2);
        p.rotate(m_degrees());
        p.drawPixmap(QPointF(-side.width() / 2, -side.height() / 2), m_picture);
    }

private:
    QPixmap m_picture;
    std::function<double()> m_degrees;
};

// Microseconds per frame of rendering `widget` `frames` times into `target`.
double renderUs(QWidget& widget, QImage& target, int frames) {
    const qint64 start = monotonicNs();
    for (int i = 0; i < frames; ++i)
        widget.render(&target);
    return double(monotonicNs() - start) / 1e3 / frames;
}

class PageScene final : public BenchStage {
    Q_OBJECT

private:
    const SceneOptions& o = *g_options;
    std::unique_ptr<WindowFrames> frames;
    QTemporaryDir downloads; // the PDF copies of the tickets the bench sells

    QJsonValue control(const QString& path, const QJsonObject& body) {
        return server.control(QStringLiteral("POST"), path, body);
    }
    bool tick(const BenchPage& page, int seconds, int status, int count = 0) {
        QJsonObject body{{"timerBetTime", seconds}, {"timerStatus", status}};
        if (count)
            body.insert(QStringLiteral("count"), count);
        return control(page.control + (count ? QStringLiteral("/burst") : QStringLiteral("/tick")), body)
            .toObject()
            .value(QStringLiteral("success"))
            .toBool();
    }
    void setManual(const BenchPage& page, bool manual) {
        control(page.control + QStringLiteral("/manual"), QJsonObject{{"manual", manual}});
    }

    // Idle CPU (% of one core) and window repaints a second over the idle window. The stage's
    // watchdog wakes every 15 ms; it rests meanwhile.
    void measureIdle(const QString& key) {
        watchdog.stop();
        // Marks the window's start, for a profiler attached from outside (not a figure).
        put(key + QStringLiteral(".idle_begins"), 1);
        const int r0 = frames->updateRequests;
        std::unique_ptr<PaintCensus> census(o.census ? new PaintCensus : nullptr);
        const qint64 cpu0 = processCpuNs(), wall0 = monotonicNs();
        wait(o.idleMs);
        if (census)
            census->print(key);
        const double cpu = double(processCpuNs() - cpu0), wall = double(monotonicNs() - wall0);
        const int repaints = frames->updateRequests - r0;
        watchdog.start();
        put(key + QStringLiteral(".idle_pct"), 100.0 * cpu / wall);
        put(key + QStringLiteral(".repaints_per_s"), repaints / (wall / 1e9));
    }

    static double peakRssMb() { return statusKb("self", "VmHWM") / 1024.0; }

    // The page's peak, and its floor: the lobby's peak in this process before the page opened
    // (`lobbyRssMb`) plus the pictures the store holds for the page now (and for nothing else:
    // what the rest holds is in the lobby's peak), decoded at their shown sizes.
    void peakRss(const QString& key, QWidget* page, double lobbyRssMb) {
        const double pictures =
            double(PictureStore::instance().heldBytesOnlyBeneath(page)) / (1024.0 * 1024.0);
        put(key + QStringLiteral(".rss_mb"), peakRssMb());
        put(key + QStringLiteral(".lobby_rss_mb"), lobbyRssMb);
        put(key + QStringLiteral(".pictures_mb"), pictures);
        put(key + QStringLiteral(".rss_page_floor_mb"), lobbyRssMb + pictures);
    }

    // The page's wheels drawn by WheelWidget at their own size, turning, against one smooth
    // drawPixmap of a picture of the same size turned by the same angle; both rendered into the
    // same image.
    void measureWheels(const BenchPage& page, QWidget* pageWidget) {
        const QList<WheelWidget*> wheels = pageWidget->findChildren<WheelWidget*>();
        QVERIFY2(!wheels.isEmpty(), "the page shows no wheel");
        double ours = 0, floor = 0;
        for (WheelWidget* shown : wheels) {
            WheelWidget wheel(shown->machine().config(), shown->look(), shown->wheelSize());
            QVERIFY2(wheel.hasImage() == shown->hasImage(),
                     "the measured wheel does not draw the page's picture");
            wheel.machine().startWheel();
            wait(50); // off the start angle, so the frame is turned
            // Turned as far as the wheel is at each frame: what a turned copy costs depends on
            // the angle (by a fifth between some), and the wheel's angle follows the clock.
            TurnedPixmapWidget still(wheel.grab(), [&wheel] { return wheel.machine().rotationDegrees(); });
            QImage target(wheel.size(), QImage::Format_ARGB32_Premultiplied);
            target.fill(Qt::transparent);
            QList<double> wheelUs, floorUs;
            // A large wheel's rounds hold the event loop for seconds by design.
            watchdog.stop();
            for (int r = 0; r < o.wheelRounds; ++r) {
                wheelUs.append(renderUs(wheel, target, o.wheelFrames));
                floorUs.append(renderUs(still, target, o.wheelFrames));
            }
            watchdog.start();
            ours += median(wheelUs);
            floor += median(floorUs);
            wheel.dispose();
        }
        put(page.key + QStringLiteral(".wheel_us"), ours);
        put(page.key + QStringLiteral(".wheel_floor_us"), floor);
    }

    // CPU per tick: a burst of one tick through the page's Socket.IO client to its controller,
    // then the same burst to the reference client while ours is disconnected. What the page
    // burns anyway (its animations; rate measured just before) is taken off both spans, and
    // what remains of the reference's span, the bench's own control calls, off ours.
    void measureTicks(const BenchPage& page, const RoundProbe& probe) {
        QProcess reference;
        reference.setProgram(QStringLiteral("node"));
        reference.setArguments({o.referenceClient,
                                page.realtimeUrl ? page.realtimeUrl(server) : server.realtimeLobbyUrl(),
                                page.tickEvent});
        reference.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithBench(reference);
        reference.start();
        QVERIFY2(reference.waitForStarted(10000), "node did not start");
        QVERIFY2(waitOn(
                     &reference, &QProcess::readyReadStandardOutput,
                     [&] { return reference.canReadLine() && reference.readLine().startsWith("ready"); },
                     15000),
                 "the reference client did not start (run scripts/setup for benchmarks/node_modules)");

        SocketIoClient* socket = probe.socket();
        QVERIFY(socket);
        watchdog.stop();
        const qint64 idleCpu0 = processCpuNs(), idleWall0 = monotonicNs();
        wait(o.idleMs);
        const double idleRate = double(processCpuNs() - idleCpu0) / double(monotonicNs() - idleWall0);
        watchdog.start();
        const int kBurstSeconds = page.quietTick; // a betting tick with no action of its own
        for (int round = 0; round < o.tickRounds; ++round) {
            const int marker = kBurstSeconds - 1 - round;
            // Ours.
            if (!socket->connected())
                socket->connect();
            QVERIFY2(
                waitOn(
                    socket, &SocketIoClient::connectedChanged, [&] { return socket->connected(); }, 20000),
                "the page's socket did not reconnect");
            wait(200);
            watchdog.stop();
            const qint64 ours0 = processCpuNs(), oursWall0 = monotonicNs();
            QVERIFY(tick(page, kBurstSeconds, 1, o.burst));
            QVERIFY(tick(page, marker, 1));
            QVERIFY2(waitOn(
                         probe.model, &Observable::changed, [&] { return probe.seconds() == marker; }, 60000),
                     "the controller did not see the burst's end");
            const double ours = double(processCpuNs() - ours0) - idleRate * double(monotonicNs() - oursWall0);
            watchdog.start();

            // The reference, the same burst.
            socket->disconnect();
            wait(200);
            reference.write("arm " + QByteArray::number(marker) + '\n');
            QVERIFY2(waitOn(
                         &reference, &QProcess::readyReadStandardOutput,
                         [&] { return reference.canReadLine() && reference.readLine().startsWith("armed"); },
                         20000),
                     "the reference client did not connect");
            watchdog.stop();
            const qint64 base0 = processCpuNs(), baseWall0 = monotonicNs();
            QVERIFY(tick(page, kBurstSeconds, 1, o.burst));
            QVERIFY(tick(page, marker, 1));
            QByteArray done;
            QVERIFY2(waitOn(
                         &reference, &QProcess::readyReadStandardOutput,
                         [&] {
                             while (reference.canReadLine()) {
                                 const QByteArray line = reference.readLine();
                                 if (line.startsWith("done"))
                                     done = line;
                             }
                             return !done.isEmpty();
                         },
                         60000),
                     "the reference client did not see the burst's end");
            const double base = double(processCpuNs() - base0) - idleRate * double(monotonicNs() - baseWall0);
            watchdog.start();
            const QList<QByteArray> fields = done.trimmed().split(' ');
            const double ticks = o.burst + 1;
            put(page.key + QStringLiteral(".tick_us"), (ours - std::max(0.0, base)) / 1e3 / ticks);
            put(page.key + QStringLiteral(".tick_ref_us"), fields.value(1).toDouble() / ticks);
        }
        reference.closeWriteChannel();
        if (!reference.waitForFinished(5000))
            reference.kill();
        if (!socket->connected())
            socket->connect();
        QVERIFY(waitOn(
            socket, &SocketIoClient::connectedChanged, [&] { return socket->connected(); }, 20000));
    }

    // Frame times while the wheels spin, the draw driven tick by tick as the server's clock
    // would (one a second from (2, 10); the result at (2, 8) stops the wheels).
    void measureDraw(const BenchPage& page, QWidget* pageWidget) {
        for (const auto& [seconds, status] : page.beforeDraw) {
            QVERIFY(tick(page, seconds, status));
            wait(1100);
        }
        QList<QPointer<WheelWidget>> wheels;
        for (WheelWidget* w : pageWidget->findChildren<WheelWidget*>())
            wheels.append(w);
        const auto spinning = [&] {
            for (const QPointer<WheelWidget>& w : wheels)
                if (w && w->framesRunning())
                    return true;
            return false;
        };
        frames->frameMs.clear();
        frames->timing = spinning;
        std::unique_ptr<PaintCensus> census(o.census ? new PaintCensus : nullptr);
        // With the census, what each slow frame painted.
        std::unique_ptr<PaintCensus> frameCensus;
        if (census)
            frames->onFrame = [&](bool before, double ms) {
                if (before) {
                    frameCensus = std::make_unique<PaintCensus>();
                    return;
                }
                if (ms > 8 && frameCensus)
                    frameCensus->print(page.key + QStringLiteral(".slow-frame-") +
                                       QString::number(ms, 'f', 1));
                frameCensus.reset();
            };
        // The check goes with this function's wheels, also when a step below fails.
        const auto stopTiming = qScopeGuard([&] {
            frames->timing = {};
            frames->onFrame = {};
        });
        QVERIFY(tick(page, 10, 2));
        for (int s = 9; s > 10 - o.drawSeconds && s >= 1; --s) {
            wait(1000);
            if (s < 8 && !spinning())
                break;
            QVERIFY(tick(page, s, 2));
        }
        wait(1000);
        if (census)
            census->print(page.key + QStringLiteral(".draw"));
        QVERIFY2(!frames->frameMs.isEmpty(), "no frame was painted while the wheels turned");
        put(page.key + QStringLiteral(".frame_median_ms"), median(frames->frameMs));
        put(page.key + QStringLiteral(".frame_p99_ms"), percentile(frames->frameMs, 99));
        put(page.key + QStringLiteral(".frames"), frames->frameMs.size());
    }

    void visit(const BenchPage& page, bool lobbyFigures) {
        QVERIFY(openLobby());
        frames = std::make_unique<WindowFrames>(app);
        wait(o.settleMs);
        const double lobbyRss = peakRssMb();
        if (lobbyFigures) {
            measureIdle(QStringLiteral("lobby"));
            // What the lobby repaints at rest, for the floor that repaints as much.
            if (const auto* banner = app->findChild<Marquee*>(); banner && banner->isVisible()) {
                put(QStringLiteral("lobby.band_width"), banner->textBand().width());
                put(QStringLiteral("lobby.band_height"), banner->textBand().height());
            }
        }
        QWidget* pageWidget = page.open(*this);
        QVERIFY2(pageWidget, qPrintable(page.title + QStringLiteral(" did not open")));
        QVERIFY(test::spinUntil([&] { return bool(page.round(pageWidget)); }));
        const RoundProbe round = page.round(pageWidget);
        QVERIFY(test::spinUntil([&] { return round.socket() && round.socket()->connected(); }));
        if (page.printsTickets)
            QVERIFY(pickPrinter(QStringLiteral("BENCH"), pageWidget));
        QVERIFY(test::spinUntil([&] { return NetworkApiServices::requestsInFlight() == 0; }, 20000));

        // The betting phase on the server's own clock: a fresh round, one tick a second.
        setManual(page, false);
        wait(o.settleMs);
        measureIdle(page.key);
        setManual(page, true);
        peakRss(page.key, pageWidget, lobbyRss);

        measureWheels(page, pageWidget);
        measureTicks(page, round);
        measureDraw(page, pageWidget);
        frames.reset();
        closeApp();
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        for (const BenchPage& page : benchPages())
            setManual(page, true);
        prepare(QStringLiteral("BENCH"));
        env().lucky16ApiUrl = server.lucky16Url();
        env().spinApiUrl = server.spinUrl();
        env().realtimeSpinUrl = server.realtimeSpinUrl();
        env().realtimeLucky16Url = server.realtimeLucky16Url();
        QVERIFY(downloads.isValid());
        env().downloadsFolder = downloads.path();
    }

    void cleanupTestCase() {
        frames.reset();
        closeApp();
    }

    void run() {
        bool lobby = o.lobby;
        for (const QString& key : o.pages) {
            const auto it = std::find_if(benchPages().begin(), benchPages().end(),
                                         [&](const BenchPage& p) { return p.key == key; });
            QVERIFY2(it != benchPages().end(), qPrintable(QStringLiteral("no page ") + key));
            visit(*it, lobby);
            if (QTest::currentTestFailed())
                return;
            lobby = false;
        }
    }
};

} // namespace

int runScene(int argc, char** argv, const SceneOptions& options) {
    g_options = &options;
    PageScene scene;
    // Only the program name reaches Qt Test: the scene's own options are not its.
    Q_UNUSED(argc);
    return QTest::qExec(&scene, 1, argv);
}

} // namespace vg::bench

#include "scene.moc"
