#pragma once

// The window's logical size, written by the root on every resize and read by every layout:
// every size on every page is a fraction of these.
namespace vg {

inline double screenHeight = 0;
inline double screenWidth = 0;
inline double deviceWidth = 0;    // the same width; some layouts read this one
inline bool isWideScreen = false; // width above 1000

inline void updateScreenMetrics(double width, double height) {
    screenWidth = width;
    deviceWidth = width;
    screenHeight = height;
    isWideScreen = width > 1000;
}

// Text sizes that switch at a window width of 850: a fraction of the height at or above it,
// a fixed size below.
inline double textSize(double heightFraction, double fixedBelow850) {
    return screenWidth >= 850 ? heightFraction * screenHeight : fixedBelow850;
}

} // namespace vg
