#include "games/timer_36/widgets/timer36_view.h"

#include "framework/registry.h"
#include "games/timer_36/controller/timer36_controller.h"

#include <QPainter>

namespace vg {

namespace {

// Placeholder backdrop: dark felt with the page's name in the middle.
void paintBackdrop(QWidget* page, const QString& name) {
    QPainter painter(page);
    const QRect area = page->rect();
    painter.fillRect(area, QColor(0x05, 0x1c, 0x14));
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(area.height() * 0.08)));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(0xf5, 0xd0, 0x5e));
    painter.drawText(area, Qt::AlignCenter, name);
}

} // namespace

Timer36View::Timer36View(QWidget* parent) : Page(parent) {}

Timer36Controller* Timer36View::controller() const {
    return m_controller;
}

void Timer36View::onFirstFrame() {
    try {
        m_controller = &lookup<Timer36Controller>(this);
    } catch (const LookupError&) {
    }
}

void Timer36View::paintEvent(QPaintEvent*) {
    paintBackdrop(this, QStringLiteral("Timer 36"));
}

} // namespace vg
