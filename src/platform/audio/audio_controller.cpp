#include "platform/audio/audio_controller.h"

#include "framework/environment.h"

namespace vg {

namespace {

struct Shared {
    // Shared ownership: a call in flight keeps the player it loaded into alive past a release.
    std::shared_ptr<AudioPlayer> player;
    bool released = false;
    // Bumped by every play request and by the release, so an older call can tell it was overtaken.
    quint64 generation = 0;
};

Shared& shared() {
    static Shared s;
    return s;
}

std::shared_ptr<AudioPlayer> sharedPlayer() {
    Shared& s = shared();
    if (!s.player) {
        if (!env().audio)
            throw AudioError("no audio backend installed");
        s.player = std::shared_ptr<AudioPlayer>(env().audio->createPlayer());
        s.released = false;
    }
    return s.player;
}

} // namespace

QCoro::Task<> AudioController::playSpinMusic(QString asset) {
    const quint64 request = ++shared().generation;
    const std::shared_ptr<AudioPlayer> player = sharedPlayer();

    const std::optional<Millis> length = co_await player->setAsset(asset);
    // A newer request, or the release, came while this one was loading: it must not sound.
    const Shared& s = shared();
    if (request != s.generation || s.player != player)
        co_return;

    player->play();
    player->setLooping(false);
    if (length && *length > Millis(0))
        co_await env().scheduler->sleep(*length);
}

QCoro::Task<> AudioController::stopAudio() {
    // Released and nothing asked for since: nothing plays.
    if (shared().released)
        co_return;
    const std::shared_ptr<AudioPlayer> player = sharedPlayer();
    co_await player->stop();
}

void AudioController::release() {
    Shared& s = shared();
    if (s.released)
        return;
    ++s.generation;
    const std::shared_ptr<AudioPlayer> player = std::move(s.player);
    s.player.reset();
    s.released = true;
    if (player)
        player->release();
}

AudioPlayer* AudioController::audioPlayers() {
    return shared().player.get();
}

void AudioController::resetForTesting() {
    Shared& s = shared();
    if (s.player)
        s.player->release();
    s.player.reset();
    s.released = false;
    ++s.generation;
}

} // namespace vg
