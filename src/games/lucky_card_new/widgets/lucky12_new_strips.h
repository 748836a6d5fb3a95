#pragma once

#include "games/common/widgets/chip_row.h"
#include "games/common/widgets/multiplier_strip.h"

namespace vg {

class LuckyCardNewController;

// The multiplier badges 2 to 10 sliding across the wheels' hub during the draw.
class SlidingContainerNewList : public MultiplierStrip {
    Q_OBJECT
public:
    explicit SlidingContainerNewList(QWidget* parent = nullptr);
};

// Lucky Card New's seven chips on the visit's controller; the chosen one ringed and turning.
class Lucky12NewCoinList : public ChipRow {
    Q_OBJECT
public:
    explicit Lucky12NewCoinList(LuckyCardNewController* controller, QWidget* parent = nullptr);

    static constexpr Look look{0.45, 0.06, 0.06, 3, 0.015};
};

} // namespace vg
