#include "games/lucky_card_12/widgets/lucky_card_12.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"

#include <QKeyEvent>
#include <QPainter>

namespace vg {

LuckyCard12::LuckyCard12(QWidget* parent)
    : Page(parent), m_visit(std::make_shared<GameVisit<Lucky12Controller>>()) {}

Lucky12Controller* LuckyCard12::controller() const {
    return m_visit->controller;
}

void LuckyCard12::onFirstFrame() {
    try {
        m_visit->controller = &lookup<Lucky12Controller>(this);
    } catch (const LookupError&) {
    }
}

void LuckyCard12::onDispose() {
    m_visit->leaveOnce(leaveContext(this));
    if (m_visit->controller)
        m_visit->controller->resetWheel();
}

void LuckyCard12::onPopped() {
    openExitDialog();
}

bool LuckyCard12::onBackRequested() {
    openExitDialog();
    return true;
}

bool LuckyCard12::onKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_Backspace)
        return false;
    if (event->type() == QEvent::KeyPress && !event->isAutoRepeat()) {
        auto* route = qobject_cast<Route*>(parentWidget());
        if (Navigator* nav = Navigator::of(this); route && nav)
            nav->popIfTop(route);
    }
    return true;
}

void LuckyCard12::openExitDialog() {
    auto visit = m_visit;
    QPointer<QWidget> page(this);
    showExitDialog(this, [visit, page](Route* dialog) {
        visit->leaveOnce(leaveContext(page));
        if (Navigator* nav = Navigator::of(dialog))
            nav->replaceTopNamed(QStringLiteral("/dashboard"));
    });
}

void LuckyCard12::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGameBackdrop(painter, rect(), QStringLiteral("Lucky 12"));
}

} // namespace vg
