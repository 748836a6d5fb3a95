#include "games/lucky_card_12/widgets/lucky12_strips.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"

#include <QPointer>

namespace vg {

namespace {

QStringList jackpotImages() {
    QStringList images;
    for (int m = 2; m <= 10; ++m)
        images << QStringLiteral("assets/jackpot/%1x.png").arg(m);
    return images;
}

ChipRow::Source sourceFor(Lucky12Controller* controller) {
    QPointer<Lucky12Controller> c(controller);
    return ChipRow::Source{
        [c] {
            QList<ChipRow::Chip> chips;
            if (c)
                for (const auto& chip : c->chips())
                    chips.append({chip.image, chip.value});
            return chips;
        },
        [c] { return c ? c->chipIndex() : -1; },
        [c](int index, int value) {
            if (!c)
                return;
            c->setResetOne();
            c->chipSelectIndex(index, value);
        },
    };
}

} // namespace

SlidingContainerList::SlidingContainerList(QWidget* parent)
    : MultiplierStrip(jackpotImages(), Geometry{0.08, 0.03, 0.045, 0.03, 0.05}, parent) {}

Lucky12CoinList::Lucky12CoinList(Lucky12Controller* controller, QWidget* parent)
    : ChipRow(sourceFor(controller), Look{0.43, 0.06, 0.055, 1.7, 0.012}, parent) {
    if (controller)
        connect(controller, &Lucky12Controller::changed, this, qOverload<>(&QWidget::update));
}

} // namespace vg
