#pragma once

#include "platform/audio/audio_backend.h"
#include "platform/printing/printer_port.h"

#include <QString>

#include <memory>

namespace vg {

struct Environment;

// Sound (Qt Multimedia, GStreamer, PulseAudio) and printing (CUPS, Kerberos, Avahi) bring many
// libraries, none of which the first frame needs. Their backends are built as modules beside
// the executable and loaded when first used.

// What a module takes from the program that loads it: its one environment.
struct ModuleHost {
    Environment& (*env)();
};

// The module file `name` ("vg_qt_audio") beside the running executable.
QString modulePath(const QString& name);

// Each throws (AudioError, PrintError) when the module cannot be loaded.
std::unique_ptr<AudioBackend> loadAudioModule(const QString& path);
std::unique_ptr<PrinterPort> loadPrinterModule(const QString& path);

// Module side: called by the entry point before anything else.
void setModuleHost(const ModuleHost* host);

} // namespace vg

// The entry points the modules export.
extern "C" {
using VgMakeAudioBackend = vg::AudioBackend* (*)(const vg::ModuleHost*);
using VgMakePrinterPort = vg::PrinterPort* (*)(const vg::ModuleHost*);
}
