#include "games/spin_to_win/widgets/spin_to_win.h"

#include "framework/registry.h"
#include "games/spin_to_win/controller/spin_controller.h"

#include <QPainter>

namespace vg {

SpinToWin::SpinToWin(QWidget* parent) : Page(parent) {}

SpinController* SpinToWin::controller() const {
    return m_controller;
}

void SpinToWin::onFirstFrame() {
    try {
        m_controller = &lookup<SpinController>(this);
    } catch (const LookupError&) {
    }
}

void SpinToWin::paintEvent(QPaintEvent*) {
    // Placeholder backdrop: dark felt with the game's name in the middle.
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, QColor(0x05, 0x1c, 0x14));
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(area.height() * 0.08)));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(0xf5, 0xd0, 0x5e));
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("Spin to Win"));
}

} // namespace vg
