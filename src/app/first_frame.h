#pragma once

#include <functional>

class QObject;
class QWidget;

namespace vg {

// Runs `action` once, on the event loop's next turn after the first paint of anything in
// `window` (whichever widget that is: an opaque page leaves the window itself unpainted). By
// then the painted frame has been flushed to the window system. Dropped when `context` goes
// first.
void afterFirstFrame(QWidget* window, QObject* context, std::function<void()> action);

// Appends "<name> <CLOCK_MONOTONIC nanoseconds>" to the file that VG_BENCH_MARKS names, if any:
// the start-up benchmark reads it to time the first frame.
void writeBenchMark(const char* name);

} // namespace vg
