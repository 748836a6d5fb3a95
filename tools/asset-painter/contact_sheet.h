#pragma once

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace painter {

// One sheet per folder: every picture of that folder on a checkerboard (so transparency
// shows), scaled to a common cell, with its file name and pixel size under it.
// `items` pairs an asset path with its picture; items without a picture are left out.
// Returns (sheet file name, sheet) pairs, e.g. "category.png" for "assets/category/…" and
// "assets.png" for the files directly under "assets/".
std::vector<std::pair<QString, QImage>> contactSheets(const std::vector<std::pair<QString, QImage>> &items);

} // namespace painter
