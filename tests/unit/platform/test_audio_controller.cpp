/*
 * Tests the audio controller, whose static calls share one player, against a fake backend and a
 * scheduler whose clock moves only when a test advances it. A test starts sounds, steps the clock,
 * then reads the fake's log of player calls and its list of assets that began to play. The calls
 * return tasks, and isReady() shows at which virtual millisecond one ends. The controller's state
 * outlives a single test, so it is reset before and after each one, and the scheduler has to stay
 * alive until the calls waiting on it are done.
 */
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"

#include <QtTest>

using namespace vg;
using namespace std::chrono_literals;

namespace {
// The path reaches the player unchanged, so the log entry for a load is "load 1 " followed by this
// same text.
const QString kTic = QStringLiteral("assets/sound/tic_tic.mp3");
const QString kMusic = QStringLiteral("assets/sound/musicOne.mp3");
const QString kNoMoreBet = QStringLiteral("assets/sound/no_more_bet.mp3");
} // namespace

class TestAudioController : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again for each data row. The environment
    // takes plain pointers into the two optionals, so both must be filled before it is installed.
    void init() {
        m_scheduler.emplace();
        m_audio.emplace();
        Environment e;
        e.scheduler = &*m_scheduler;
        e.audio = &*m_audio;
        installEnvironment(e);
        AudioController::resetForTesting();
    }

    void cleanup() {
        // Let every call in flight finish before its scheduler goes.
        m_scheduler->advance(1h);
        // One hour is far longer than any load or clip used here, so a count above zero means a
        // call keeps queueing work.
        QCOMPARE(m_scheduler->pending(), 0);
        AudioController::resetForTesting();
        // The next init() replaces the scheduler and the fake, so the pointers to them are dropped
        // here.
        installEnvironment(Environment{});
    }

    void completesAfterTheClipLength_data() {
        QTest::addColumn<std::optional<Millis>>("length");
        QTest::addColumn<Millis>("completion");
        QTest::newRow("known length") << std::optional<Millis>(1200ms) << Millis(1200);
        // With no length to wait for, the task has to end at once, just as for a clip of 0 ms.
        QTest::newRow("length unknown") << std::optional<Millis>() << Millis(0);
        QTest::newRow("zero length") << std::optional<Millis>(0ms) << Millis(0);
    }
    void completesAfterTheClipLength() {
        QFETCH(std::optional<Millis>, length);
        QFETCH(Millis, completion);
        m_audio->clipLength = length;

        auto task = AudioController::playSpinMusic(kTic);
        // The clock has not moved yet: creating, loading and starting all happen inside the call
        // itself, and their order counts.
        QCOMPARE(m_audio->log, QStringList({"create 1", "load 1 " + kTic, "play 1", "looping 1 off"}));
        // For 1200 ms the task must still wait at 1199 and be ready at 1200. For 0 ms it must be
        // ready with no step of the clock.
        if (completion > 0ms) {
            m_scheduler->advance(completion - 1ms);
            QVERIFY(!task.isReady());
            m_scheduler->advance(1ms);
        }
        QVERIFY(task.isReady());
        QCOMPARE(m_audio->played, QStringList({kTic}));
    }

    void oneSharedPlayerForEveryCall() {
        m_audio->clipLength = 100ms;
        auto a = AudioController::playSpinMusic(kTic);
        m_scheduler->advance(100ms);
        auto b = AudioController::playSpinMusic(kNoMoreBet);
        auto c = AudioController::stopAudio();
        QCOMPARE(m_audio->playersCreated(), 1);
        QCOMPARE(m_audio->played, QStringList({kTic, kNoMoreBet}));
        QVERIFY(c.isReady());
    }

    // Stopping silences the player but does not shorten the wait of the call that started the
    // clip: stopped at 400 ms, it is still pending at 999 and ends at 1000.
    void stopInBetweenSilencesButKeepsTheCompletionTime() {
        m_audio->clipLength = 1000ms;
        auto play = AudioController::playSpinMusic(kTic);
        m_scheduler->advance(400ms);
        auto stop = AudioController::stopAudio();
        QVERIFY(stop.isReady());
        QVERIFY(m_audio->log.endsWith("stop 1"));
        // The cast holds because init() installed the fake backend, which makes the players.
        auto* player = static_cast<FakeAudioPlayer*>(AudioController::audioPlayers());
        QVERIFY(!player->isPlaying());

        m_scheduler->advance(599ms);
        QVERIFY(!play.isReady());
        m_scheduler->advance(1ms);
        QVERIFY(play.isReady());
    }

    // Before any release, a stop with no player creates one and stops it, unlike a stop after
    // release().
    void stopWithNothingPlayingCompletes() {
        auto stop = AudioController::stopAudio();
        QVERIFY(stop.isReady());
        QCOMPARE(m_audio->log, QStringList({"create 1", "stop 1"}));
    }

    // The loads overlap: the older runs from 0 to 100 ms, the newer from 50 to 150. At 100 the
    // older ends silently, at 150 the newer starts, and at 1150 its clip is over.
    void latestRequestWins() {
        m_audio->loadTime = 100ms;
        m_audio->clipLength = 1000ms;
        auto older = AudioController::playSpinMusic(kMusic);
        m_scheduler->advance(50ms);
        auto newer = AudioController::playSpinMusic(kTic);

        // The older load is overtaken: that call ends without a sound.
        m_scheduler->advance(50ms);
        QVERIFY(older.isReady());
        QVERIFY(m_audio->played.isEmpty());

        m_scheduler->advance(50ms);
        QCOMPARE(m_audio->played, QStringList({kTic}));
        QVERIFY(!newer.isReady());
        m_scheduler->advance(1000ms);
        QVERIFY(newer.isReady());
        // Both requests use player 1, so a single entry proves the overtaken one never started it.
        QCOMPARE(m_audio->log.count("play 1"), 1);
    }

    // No load time is set, so the second sound takes over the shared player at 300 ms. The first
    // had already begun and stays in the played list.
    void newSoundEndsTheOneThatPlays() {
        m_audio->clipLength = 1000ms;
        auto first = AudioController::playSpinMusic(kMusic);
        m_scheduler->advance(300ms);
        auto second = AudioController::playSpinMusic(kTic);
        auto* player = static_cast<FakeAudioPlayer*>(AudioController::audioPlayers());
        QCOMPARE(player->asset(), kTic);
        QVERIFY(player->isPlaying());
        QCOMPARE(m_audio->played, QStringList({kMusic, kTic}));
    }

    // A failed load ends its task without moving the clock and must not leave the controller
    // unable to play.
    void failedLoadEndsTheCallAndTheNextOnePlays() {
        m_audio->failingAssets.insert(kMusic);
        auto failed = AudioController::playSpinMusic(kMusic);
        QVERIFY(failed.isReady());
        QVERIFY(m_audio->played.isEmpty());

        auto next = AudioController::playSpinMusic(kTic);
        QCOMPARE(m_audio->played, QStringList({kTic}));
    }

    void noBackendEndsTheCallQuietly() {
        Environment e;
        e.scheduler = &*m_scheduler;
        installEnvironment(e);
        auto play = AudioController::playSpinMusic(kTic);
        QVERIFY(play.isReady());
        QCOMPARE(AudioController::audioPlayers(), nullptr);
    }

    void afterReleaseNothingPlaysUntilTheNextRequest() {
        m_audio->clipLength = 1000ms;
        auto playing = AudioController::playSpinMusic(kMusic);
        m_scheduler->advance(200ms);
        // The first clip still has 800 ms to go here; releasing drops the player without waiting
        // for it.
        AudioController::release();
        QVERIFY(m_audio->log.endsWith("release 1"));
        QCOMPARE(AudioController::audioPlayers(), nullptr);

        // Released: a stop has nothing to do and makes no player.
        auto stop = AudioController::stopAudio();
        QVERIFY(stop.isReady());
        AudioController::release(); // a second release does nothing
        QCOMPARE(m_audio->playersCreated(), 1);
        QCOMPARE(m_audio->log.count("release 1"), 1);

        // A new login's first sound gets a new player, and it plays.
        auto next = AudioController::playSpinMusic(kTic);
        QCOMPARE(m_audio->playersCreated(), 2);
        // Cutting the log at "create 2" leaves out the first player's entries.
        QCOMPARE(m_audio->log.mid(m_audio->log.indexOf("create 2")),
                 QStringList({"create 2", "load 2 " + kTic, "play 2", "looping 2 off"}));
        QCOMPARE(m_audio->played, QStringList({kMusic, kTic}));
        m_scheduler->advance(1000ms);
        QVERIFY(next.isReady());
    }

    // The load would finish at 100 ms, but the release at 50 takes away its right to play. Its
    // task still has to end, or a caller waiting on it would hang.
    void loadInFlightAtReleaseDoesNotPlay() {
        m_audio->loadTime = 100ms;
        auto loading = AudioController::playSpinMusic(kTic);
        m_scheduler->advance(50ms);
        AudioController::release();
        m_scheduler->advance(50ms);
        QVERIFY(loading.isReady());
        QVERIFY(m_audio->played.isEmpty());
        QVERIFY(!m_audio->log.contains("play 1"));

        auto next = AudioController::playSpinMusic(kNoMoreBet);
        m_scheduler->advance(100ms);
        QCOMPARE(m_audio->played, QStringList({kNoMoreBet}));
    }

    void releaseBeforeAnyUseThenPlay() {
        AudioController::release();
        QCOMPARE(m_audio->playersCreated(), 0);
        auto play = AudioController::playSpinMusic(kTic);
        QCOMPARE(m_audio->playersCreated(), 1);
        QCOMPARE(m_audio->played, QStringList({kTic}));
    }

private:
    // Optionals let init() build new objects for each test, while the addresses given to the
    // environment stay valid until the next emplace().
    std::optional<ManualScheduler> m_scheduler;
    std::optional<FakeAudioBackend> m_audio;
};

QTEST_GUILESS_MAIN(TestAudioController)
#include "test_audio_controller.moc"
