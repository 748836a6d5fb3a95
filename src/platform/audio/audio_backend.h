#pragma once

#include "framework/scheduler.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace vg {

// A sound that could not be loaded or played, or a load that a newer one overtook.
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One sound player. All calls on the UI thread.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Loads an asset ("assets/sound/tic_tic.mp3") in place of whatever was loaded or playing;
    // yields the clip's length when known. Fails with AudioError when the asset cannot be
    // loaded, or when a newer load (or release) overtakes this one before it has finished.
    // After release() it yields nothing at once and loads nothing.
    virtual QCoro::Task<std::optional<Millis>> setAsset(QString assetPath) = 0;
    virtual void play() = 0;
    virtual void setLooping(bool looping) = 0;
    // Completes once the player has stopped; at once when nothing plays.
    virtual QCoro::Task<> stop() = 0;
    // Gives up the player's resources for good; every later call does nothing.
    virtual void release() = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::unique_ptr<AudioPlayer> createPlayer() = 0;
};

} // namespace vg
