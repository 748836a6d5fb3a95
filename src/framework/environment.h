#pragma once

#include <QString>

namespace vg {

class Clock;
class Scheduler;
class SettingsStore;
class AudioBackend;
class PrinterPort;

// The services that the registry's argument-less view models stand on. The root installs the
// production set at start; tests install their own (manual scheduler, in-memory settings,
// silent audio, the stand-in server's addresses).
struct Environment {
    Scheduler* scheduler = nullptr;
    Clock* clock = nullptr;
    SettingsStore* settings = nullptr;
    AudioBackend* audio = nullptr;
    PrinterPort* printers = nullptr; // receipt printers by name, raw bytes out

    QString gameApiUrl;
    QString lucky16ApiUrl;
    QString spinApiUrl;
    QString realtimeLobbyUrl;
    QString realtimeLucky16Url;
    QString realtimeSpinUrl;
    QString downloadsFolder; // where PDF copies of tickets go; empty when the platform has none
};

// The installed environment; valid for the life of the application (or the test).
Environment& env();
void installEnvironment(const Environment& e);

} // namespace vg
