#pragma once

#include <QString>

namespace vg::triple_chance {

// A chip of the chip row.
struct CoinModel {
    QString image;
    int value = 0;
};

// A multiplier badge.
struct JackpotModel {
    QString image;
    int value = 0;
};

} // namespace vg::triple_chance
