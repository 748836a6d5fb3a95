#pragma once

#include "games/common/widgets/chip_row.h"
#include "games/common/widgets/multiplier_strip.h"

namespace vg {

class Lucky12Controller;

// The multipliers 2x to 10x sliding across the wheels' hub during the draw.
class SlidingContainerList : public MultiplierStrip {
    Q_OBJECT
public:
    explicit SlidingContainerList(QWidget* parent = nullptr);
};

// Lucky 12's chip selector on the visit's controller.
class Lucky12CoinList : public ChipRow {
    Q_OBJECT
public:
    explicit Lucky12CoinList(Lucky12Controller* controller, QWidget* parent = nullptr);
};

} // namespace vg
