#pragma once

#include "platform/audio/audio_backend.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace vg {

// The one sound player of the application, shared by every game: one sound at a time, the
// latest request wins. Callers start these operations and do not wait for them; a failure
// (an asset that cannot be loaded, a load overtaken by a newer one) ends the call silently.
class AudioController {
public:
    // Loads the asset into the shared player, plays it once, and completes after the clip's
    // length (at once when the length is unknown).
    static QCoro::Task<> playSpinMusic(QString asset);
    // Stops the shared player; completes once it has stopped.
    static QCoro::Task<> stopAudio();
    // The lobby's logout: the shared player gives up its resources and whatever plays ends.
    // Until the next sound is asked for nothing plays; that request makes a new player, so a
    // new login has its sound again.
    static void release();

    // The shared player, made from env().audio at first use; null before then and after a release.
    static AudioPlayer* audioPlayers();

    // Forgets the shared player and the released mark, so each test starts fresh.
    static void resetForTesting();
};

} // namespace vg
