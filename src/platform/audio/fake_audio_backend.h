#pragma once

#include "platform/audio/audio_backend.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>

namespace vg {

class FakeAudioBackend;

// A silent player that records what it is asked to do in its backend's log.
class FakeAudioPlayer final : public AudioPlayer {
public:
    QCoro::Task<std::optional<Millis>> setAsset(QString assetPath) override;
    void play() override;
    void setLooping(bool looping) override;
    QCoro::Task<> stop() override;
    void release() override;

    int number() const { return m_state->number; }
    QString asset() const { return m_state->asset; }
    bool isPlaying() const { return m_state->playing; }
    bool isLooping() const { return m_state->looping; }
    bool isReleased() const { return m_state->released; }

private:
    friend class FakeAudioBackend;
    // Shared with loads in flight, which may finish after the player is gone.
    struct State {
        FakeAudioBackend* backend = nullptr;
        int number = 0;
        int loads = 0;
        QString asset;
        bool playing = false;
        bool looping = false;
        bool released = false;
    };
    explicit FakeAudioPlayer(FakeAudioBackend* backend, int number);
    void record(const QString& event) const;

    std::shared_ptr<State> m_state;
};

// Test backend. Players are numbered from 1 in the order they are made; the log holds lines
// such as "create 1", "load 1 assets/sound/tic_tic.mp3", "play 1", "looping 1 off", "stop 1",
// "release 1". Loads take `loadTime` of the installed scheduler's time (none by default).
// The backend must outlive its players and their loads in flight.
class FakeAudioBackend final : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer() override;

    // The length a load yields: per asset, else `clipLength` (nothing = length unknown).
    std::optional<Millis> clipLength = Millis(1000);
    QHash<QString, std::optional<Millis>> clipLengths;
    // Assets whose load fails; `failAllLoads` fails every load.
    QSet<QString> failingAssets;
    bool failAllLoads = false;
    Millis loadTime{0};

    QStringList log;
    int playersCreated() const { return m_created; }
    // The assets that were started playing, in order, over all players.
    QStringList played;

private:
    friend class FakeAudioPlayer;
    int m_created = 0;
};

} // namespace vg
