/*
 * Makes no sound: calls that take effect add a numbered line to the backend's log and update the
 * player's state. A load must succeed before play() does anything, and after release() further
 * calls change and log nothing.
 */
#include "platform/audio/fake_audio_backend.h"

#include "framework/environment.h"

namespace vg {

FakeAudioPlayer::FakeAudioPlayer(FakeAudioBackend* backend, int number) : m_state(std::make_shared<State>()) {
    m_state->backend = backend;
    m_state->number = number;
}

void FakeAudioPlayer::record(const QString& event) const {
    m_state->backend->log << event.arg(m_state->number);
}

QCoro::Task<std::optional<Millis>> FakeAudioPlayer::setAsset(QString assetPath) {
    // After the sleep the player may be gone, so the rest uses this reference and never `this`.
    const std::shared_ptr<State> st = m_state;
    if (st->released)
        co_return std::nullopt;
    FakeAudioBackend* backend = st->backend;
    backend->log << QStringLiteral("load %1 %2").arg(st->number).arg(assetPath);
    // With two overlapping loads the first holds ticket 1 while `loads` is 2, so on waking it
    // throws and only the second sets the asset.
    const int ticket = ++st->loads;
    st->playing = false;
    st->asset.clear();

    // Settled before the sleep, so changing these settings during a load affects only later loads.
    const bool fails = backend->failAllLoads || backend->failingAssets.contains(assetPath);
    // An entry holding nothing means unknown length; it does not fall back to `clipLength`.
    const std::optional<Millis> length = backend->clipLengths.contains(assetPath)
                                             ? backend->clipLengths.value(assetPath)
                                             : backend->clipLength;
    if (backend->loadTime > Millis(0))
        co_await env().scheduler->sleep(backend->loadTime);

    if (st->released || ticket != st->loads)
        throw AudioError("load overtaken: " + assetPath.toStdString());
    if (fails)
        throw AudioError("cannot load " + assetPath.toStdString());
    st->asset = assetPath;
    co_return length;
}

void FakeAudioPlayer::play() {
    // The asset stays empty during a load and after a failed one, so playing then is ignored.
    if (m_state->released || m_state->asset.isEmpty())
        return;
    record(QStringLiteral("play %1"));
    m_state->playing = true;
    m_state->backend->played << m_state->asset;
}

void FakeAudioPlayer::setLooping(bool looping) {
    if (m_state->released)
        return;
    record(looping ? QStringLiteral("looping %1 on") : QStringLiteral("looping %1 off"));
    m_state->looping = looping;
}

QCoro::Task<> FakeAudioPlayer::stop() {
    if (m_state->released)
        co_return;
    record(QStringLiteral("stop %1"));
    m_state->playing = false;
    co_return;
}

void FakeAudioPlayer::release() {
    if (m_state->released)
        return;
    record(QStringLiteral("release %1"));
    m_state->released = true;
    m_state->playing = false;
}

std::unique_ptr<AudioPlayer> FakeAudioBackend::createPlayer() {
    ++m_created;
    log << QStringLiteral("create %1").arg(m_created);
    return std::unique_ptr<AudioPlayer>(new FakeAudioPlayer(this, m_created));
}

} // namespace vg
