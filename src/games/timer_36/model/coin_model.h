#pragma once

#include <QString>

namespace vg::timer36 {

// A chip of the board's chip row.
struct CoinModel {
    int value = 0;
    QString label;
    QString image;
    bool operator==(const CoinModel&) const = default;
};

} // namespace vg::timer36
