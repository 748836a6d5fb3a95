#pragma once

#include <QString>
#include <QStringList>

namespace vg::bench {

// What one run of the app scene measures and how long it waits.
struct SceneOptions {
    QStringList pages;       // BenchPage keys, visited in this order from a fresh lobby each
    bool lobby = true;       // also the lobby's own figures
    QString out;             // "key value" lines are appended here
    QString referenceClient; // reference_client.js
    int settleMs = 3000;     // after a screen opens, before it is measured
    int idleMs = 4000;       // idle window
    int burst = 2000;        // ticks in one burst
    int tickRounds = 3;      // ours and the reference alternate this many times
    int drawSeconds = 10;    // ticks of the draw, one a second, from (2, 10)
    int wheelFrames = 10;    // frames in one batch of the wheel figure
    int wheelRounds = 30;    // the wheel and its floor alternate this many times (finely: a
                             // shared host's speed drifts within a second)
    bool census = false;     // also which widgets painted how much during each idle window
};

// Runs the scene as a Qt Test run (the stage's checks report through it); 0 when it passed.
int runScene(int argc, char** argv, const SceneOptions& options);

} // namespace vg::bench
