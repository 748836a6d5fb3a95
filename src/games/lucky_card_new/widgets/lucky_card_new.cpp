#include "games/lucky_card_new/widgets/lucky_card_new.h"

#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "platform/audio/audio_controller.h"

#include <QKeyEvent>
#include <QPainter>

namespace vg {

LuckyCardNew::LuckyCardNew(QWidget* parent)
    : Page(parent), m_visit(std::make_shared<GameVisit<LuckyCardNewController>>()) {}

LuckyCardNewController* LuckyCardNew::controller() const {
    return m_visit->controller;
}

void LuckyCardNew::onFirstFrame() {
    try {
        m_visit->controller = &lookup<LuckyCardNewController>(this);
    } catch (const LookupError&) {
    }
}

void LuckyCardNew::onDispose() {
    AudioController::stopAudio();
    m_visit->leaveOnce(leaveContext(this));
    if (m_visit->controller)
        m_visit->controller->resetWheel();
}

void LuckyCardNew::onPopped() {
    backHandler();
}

bool LuckyCardNew::onBackRequested() {
    backHandler();
    return true;
}

bool LuckyCardNew::onKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_Backspace)
        return false;
    if (event->type() == QEvent::KeyPress && !event->isAutoRepeat()) {
        auto* route = qobject_cast<Route*>(parentWidget());
        if (Navigator* nav = Navigator::of(this); route && nav)
            nav->popIfTop(route);
    }
    return true;
}

void LuckyCardNew::backHandler() {
    AudioController::stopAudio();
    auto visit = m_visit;
    QPointer<QWidget> page(this);
    showExitDialog(this, [visit, page](Route* dialog) {
        visit->leaveOnce(leaveContext(page));
        if (Navigator* nav = Navigator::of(dialog))
            nav->replaceTopNamed(QStringLiteral("/dashboard"));
    });
}

void LuckyCardNew::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGameBackdrop(painter, rect(), QStringLiteral("Lucky Card New"));
}

} // namespace vg
