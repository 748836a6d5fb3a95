#include "games/lucky_card_new/widgets/lucky12_new_strips.h"

#include "framework/repaint.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"

namespace vg {

namespace {

QStringList badgeImages() {
    QStringList images;
    for (int i = 1; i <= 9; ++i)
        images << QStringLiteral("assets/lucky_new/%1.png").arg(i);
    return images;
}

} // namespace

// Badges 4.5 % by 6 % of the screen width, 5 % margins, in a window of 8 % by 3 %.
SlidingContainerNewList::SlidingContainerNewList(QWidget* parent)
    : MultiplierStrip(badgeImages(), Geometry{0.08, 0.03, 0.045, 0.06, 0.05}, parent) {}

Lucky12NewCoinList::Lucky12NewCoinList(LuckyCardNewController* controller, QWidget* parent)
    : ChipRow(chipRowSource(controller), look, parent) {
    // Of a tick the row shows only which chip is chosen.
    if (controller)
        repaintWhenShownChanges(this, controller,
                                [c = QPointer(controller)] { return c ? c->chipIndex() : -1; });
}

} // namespace vg
