#pragma once

#include <QtGlobal>

#include <optional>

namespace vg {

// Keeps the display on for the rest of the run while the terminal is in use.
class KeepAwake {
public:
    // Asks the desktop session's screen saver (org.freedesktop.ScreenSaver on the session bus)
    // to stay off. Returns at once: the request is sent asynchronously, its answer's cookie is
    // kept for the run, and a missing bus or service is silently accepted. Asking again while a
    // request stands does nothing.
    static void enable();

    // Between hold() and release(), enable() only notes the request and release() sends it:
    // connecting to the bus waits until the terminal has something on screen.
    static void hold();
    static void release();

    // The screen saver's cookie once it has answered.
    static std::optional<uint> cookie();

    // Forgets the standing request (tests run several sessions in one process).
    static void resetForTesting();
};

} // namespace vg
