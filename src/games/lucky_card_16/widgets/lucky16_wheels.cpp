#include "games/lucky_card_16/widgets/lucky16_wheels.h"

#include "games/lucky_card_16/controller/lucky16_controller.h"

namespace vg {

namespace {

// Stand-in labels in the order of "card_index" (K, A, J, Q) and "color_index" (hearts, clubs,
// diamonds, spades), for when the images are not bundled.
WheelWidget::Look lookFor(CardGameWheel::Role role) {
    if (role == CardGameWheel::Role::Rank)
        return {QString::fromLatin1(Lucky16WheelFirst::image), {"K", "A", "J", "Q"}};
    return {QString::fromLatin1(Lucky16SecondWheel::image),
            {QStringLiteral("\u2665"), QStringLiteral("\u2663"), QStringLiteral("\u2666"),
             QStringLiteral("\u2660")}};
}

} // namespace

Lucky16Wheel::Lucky16Wheel(Role role, Lucky16Controller* controller, double size, QWidget* parent)
    : CardGameWheel(role, controller,
                    role == Role::Rank ? WheelConfig::sixteenRankWheel() : WheelConfig::sixteenSuitWheel(),
                    lookFor(role), size, parent) {}

Lucky16Controller* Lucky16Wheel::controller() const {
    return static_cast<Lucky16Controller*>(boardController());
}

Lucky16WheelFirst::Lucky16WheelFirst(Lucky16Controller* controller, double size, QWidget* parent)
    : Lucky16Wheel(Role::Rank, controller, size, parent) {}

Lucky16SecondWheel::Lucky16SecondWheel(Lucky16Controller* controller, double size, QWidget* parent)
    : Lucky16Wheel(Role::Suit, controller, size, parent) {}

} // namespace vg
