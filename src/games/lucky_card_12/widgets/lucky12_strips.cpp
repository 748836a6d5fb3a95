/*
 * Feeds two shared widgets with this game's content: the multiplier strip gets its picture paths,
 * the chip row its controller and a repaint rule.
 */
#include "games/lucky_card_12/widgets/lucky12_strips.h"

#include "framework/repaint.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"

namespace vg {

namespace {

QStringList jackpotImages() {
    QStringList images;
    // Both ends count, so nine paths come out, from 2x.png to 10x.png, in rising order.
    for (int m = 2; m <= 10; ++m)
        images << QStringLiteral("assets/jackpot/%1x.png").arg(m);
    return images;
}

} // namespace

SlidingContainerList::SlidingContainerList(QWidget* parent)
    : MultiplierStrip(jackpotImages(), Geometry{0.08, 0.03, 0.045, 0.03, 0.05}, parent) {}

Lucky12CoinList::Lucky12CoinList(Lucky12Controller* controller, QWidget* parent)
    : ChipRow(chipRowSource(controller), Look{0.43, 0.06, 0.055, 1.7, 0.012}, parent) {
    // Of a tick the row shows only which chip is chosen.
    if (controller)
        repaintWhenShownChanges(this, controller,
                                [c = QPointer(controller)] { return c ? c->chipIndex() : -1; });
}

} // namespace vg
