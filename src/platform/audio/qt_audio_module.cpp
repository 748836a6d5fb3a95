/*
 * Stores the host for env(), then hands the caller a new backend to own.
 */
#include "platform/audio/qt_audio_backend.h"
#include "platform/backend_modules.h"

extern "C" Q_DECL_EXPORT vg::AudioBackend* vg_make_audio_backend(const vg::ModuleHost* host) {
    vg::setModuleHost(host);
    return new vg::QtAudioBackend;
}
