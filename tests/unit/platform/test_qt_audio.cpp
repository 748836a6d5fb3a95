/*
 * Loads and plays bundled clips through QtAudioPlayer and AudioController and checks how each task
 * ends: with a length, with an empty result or with an error. The capture coroutines turn a task's
 * end into plain variables, and outcomeOf and errorOf run the event loop until those are set or 15
 * seconds have passed. The environment points at the scheduler and backend held by the test class,
 * so it is installed before the first test and emptied after AudioController is reset.
 */
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/qt_audio_backend.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace vg;
using namespace std::chrono_literals;

namespace {

// The end of a task, failure included, waited for on the running event loop.
template <typename T> struct Outcome {
    // Tells a task that is still pending from one that failed: both have no value.
    bool done = false;
    // For setAsset, T is itself an optional. An empty outer one means the load threw, an empty
    // inner one that it ended normally without a length.
    std::optional<T> value;
    QString error;
};

// A QCoro task starts at once and runs on when its Task object is dropped, so callers may ignore
// the result. `out` is written at the end and has to live until then.
template <typename T> QCoro::Task<> capture(QCoro::Task<T> task, Outcome<T>* out) {
    try {
        out->value = co_await task;
    } catch (const std::exception& e) {
        out->error = QString::fromUtf8(e.what());
    }
    // Set last, so whoever sees it finds the value or the error in place.
    out->done = true;
}

// For tasks without a result: the error text, empty when it ended well.
QCoro::Task<> captureVoid(QCoro::Task<> task, bool* done, QString* error) {
    try {
        co_await task;
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
    }
    *done = true;
}

QString errorOf(QCoro::Task<> task) {
    bool done = false;
    QString error;
    captureVoid(std::move(task), &done, &error);
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        return QStringLiteral("no end within 15 s");
    return error;
}

template <typename T> Outcome<T> outcomeOf(QCoro::Task<T> task) {
    Outcome<T> out;
    capture(std::move(task), &out);
    if (!QTest::qWaitFor([&] { return out.done; }, 15000))
        out.error = QStringLiteral("no end within 15 s");
    // After a time-out `done` is still false, which callers can check besides the error text.
    return out;
}

} // namespace

// The real backend on the bundled sounds: decoding needs GStreamer's mp3 support.
class TestQtAudio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Environment e;
        e.scheduler = &m_scheduler;
        e.audio = &m_backend;
        installEnvironment(e);
    }
    void cleanupTestCase() {
        // Comes first, while the backend is still installed.
        AudioController::resetForTesting();
        installEnvironment(Environment{});
    }

    // Three spellings of one clip must give the same URL: a bare path gains "qrc:/", ":/" is
    // replaced by it, and a finished qrc URL stays as it is.
    void assetPathsAreResources_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::newRow("asset") << "assets/sound/tic_tic.mp3"
                               << "qrc:/assets/sound/tic_tic.mp3";
        QTest::newRow("resource path") << ":/assets/sound/tic_tic.mp3"
                                       << "qrc:/assets/sound/tic_tic.mp3";
        QTest::newRow("url") << "qrc:/assets/sound/tic_tic.mp3"
                             << "qrc:/assets/sound/tic_tic.mp3";
    }
    void assetPathsAreResources() {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QCOMPARE(QtAudioBackend::assetUrl(path).toString(), url);
    }

    void bundledSoundsDecode_data() {
        QTest::addColumn<QString>("asset");
        QTest::newRow("musicOne") << "assets/sound/musicOne.mp3";
        QTest::newRow("tic_tic") << "assets/sound/tic_tic.mp3";
        QTest::newRow("no_more_bet") << "assets/sound/no_more_bet.mp3";
    }
    void bundledSoundsDecode() {
        QFETCH(QString, asset);
        // Checked before decoding, so a clip missing from the resources is not mistaken for a
        // decoder problem.
        QVERIFY2(QFile::exists(QLatin1Char(':') + asset), "not in the bundle");
        QtAudioPlayer player;
        const auto first = outcomeOf(player.setAsset(asset));
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        // The star takes off the outcome's own optional; what is left is the player's, which may
        // still be empty.
        const std::optional<Millis> length = *first.value;
        QVERIFY(length.has_value());
        QVERIFY2(*length > 0ms, qPrintable(QString::number(length->count())));

        // Loading the same clip again starts it over and reports the same length.
        const auto again = outcomeOf(player.setAsset(asset));
        QVERIFY2(again.error.isEmpty(), qPrintable(again.error));
        QCOMPARE(*again.value, length);
    }

    void missingAssetFailsTheLoad() {
        QtAudioPlayer player;
        const auto load = outcomeOf(player.setAsset(QStringLiteral("assets/sound/none.mp3")));
        QVERIFY(load.done);
        QVERIFY(!load.value);
        // The error has to name the file that could not be loaded.
        QVERIFY2(load.error.contains(QLatin1String("none.mp3")), qPrintable(load.error));
    }

    void newerLoadOvertakesTheOlder() {
        QtAudioPlayer player;
        Outcome<std::optional<Millis>> older;
        // capture returns when the load first suspends, so the next setAsset reaches the same
        // player with this one still open. The overtaken load must end with an exception, leaving
        // `older` done but without a value.
        capture(player.setAsset(QStringLiteral("assets/sound/musicOne.mp3")), &older);
        const auto newer = outcomeOf(player.setAsset(QStringLiteral("assets/sound/tic_tic.mp3")));
        QVERIFY(older.done);
        QVERIFY(!older.value);
        QVERIFY2(newer.error.isEmpty(), qPrintable(newer.error));
        QVERIFY(newer.value->value_or(0ms) > 0ms);
    }

    void releasedPlayerIgnoresEverything() {
        QtAudioPlayer player;
        Outcome<std::optional<Millis>> loading;
        capture(player.setAsset(QStringLiteral("assets/sound/tic_tic.mp3")), &loading);
        player.release();
        // No event loop runs between release() and this check, so release() itself has to end the
        // pending load.
        QVERIFY(loading.done);
        QVERIFY(!loading.value);
        const auto after = outcomeOf(player.setAsset(QStringLiteral("assets/sound/tic_tic.mp3")));
        QVERIFY(after.error.isEmpty());
        // Unlike the load that was interrupted, one begun after release() ends normally, with an
        // empty length.
        QCOMPARE(*after.value, std::nullopt);
        player.play();
        player.setLooping(true);
        QCOMPARE(errorOf(player.stop()), QString());
        player.release();
    }

    void sharedPlayerPlaysAClipToItsEnd() {
        // A separate player measures the clip first, to give the playing time below something to
        // be compared with.
        QtAudioPlayer probe;
        const auto probed = outcomeOf(probe.setAsset(QStringLiteral("assets/sound/tic_tic.mp3")));
        QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
        const Millis length = probed.value->value_or(0ms);
        QVERIFY(length > 0ms);
        QElapsedTimer t;
        t.start();
        QCOMPARE(errorOf(AudioController::playSpinMusic(QStringLiteral("assets/sound/tic_tic.mp3"))),
                 QString());
        // The task may end only when the clip does, with 50 ms of tolerance: a clip of 1000 ms
        // must have taken at least 950.
        QVERIFY2(t.elapsed() >= length.count() - 50, qPrintable(QString::number(t.elapsed())));
        // Stopping when the clip has already ended must succeed too.
        QCOMPARE(errorOf(AudioController::stopAudio()), QString());
    }

private:
    TimerScheduler m_scheduler;
    QtAudioBackend m_backend;
};

QTEST_MAIN(TestQtAudio)
#include "test_qt_audio.moc"
