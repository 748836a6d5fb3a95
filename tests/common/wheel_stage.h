#pragma once

#include "framework/environment.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/settings_store.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

namespace vg::test {

// Whether two turns in degrees are the same, modulo full turns.
inline bool sameAngle(double a, double b, double tolerance = 1e-6) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d) <= tolerance;
}

// A controller's start and stop hooks for one wheel.
struct WheelHooks {
    std::function<void()> start;
    std::function<void(int)> stop;
};

// A card game's controller with its wheel hooks in place, as the page's start leaves them, on a
// manual scheduler and an audio backend whose clips never end. Made in init(), dropped in
// cleanup().
template <class Controller> struct WheelStage {
    ManualScheduler scheduler;
    FakeAudioBackend audio;
    MemorySettingsStore settings;
    std::unique_ptr<Controller> controller;

    WheelStage(int width, int height) {
        updateScreenMetrics(width, height);
        audio.clipLength = std::nullopt;
        Environment e;
        e.scheduler = &scheduler;
        e.audio = &audio;
        e.settings = &settings;
        installEnvironment(e);
        AudioController::resetForTesting();
        controller = std::make_unique<Controller>();
        controller->initializeWheelCallbacks();
    }
    ~WheelStage() {
        controller.reset();
        AudioController::resetForTesting();
        scheduler.advance(std::chrono::milliseconds(60000));
        installEnvironment({});
    }
    WheelStage(const WheelStage&) = delete;
    WheelStage& operator=(const WheelStage&) = delete;

    void advance(qint64 ms) { scheduler.advance(std::chrono::milliseconds(ms)); }
};

} // namespace vg::test
