#include "games/lucky_card_16/widgets/lucky_card_16.h"

#include "framework/registry.h"
#include "games/common/widgets/lobby_game_exit.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"

#include <QPainter>

namespace vg {

LuckyCard16::LuckyCard16(QWidget* parent) : Page(parent) {}

Lucky16Controller* LuckyCard16::controller() const {
    return m_controller;
}

void LuckyCard16::onFirstFrame() {
    try {
        m_controller = &lookup<Lucky16Controller>(this);
    } catch (const LookupError&) {
    }
}

void LuckyCard16::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGameBackdrop(painter, rect(), QStringLiteral("Lucky 16"));
}

} // namespace vg
