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
    tearDownVisit(this, m_visit);
}

void LuckyCardNew::onPopped() {
    backHandler();
}

bool LuckyCardNew::onBackRequested() {
    backHandler();
    return true;
}

bool LuckyCardNew::onKey(QKeyEvent* event) {
    return closePageOnBackspace(this, event);
}

void LuckyCardNew::backHandler() {
    AudioController::stopAudio();
    showLeaveDialog(this, m_visit);
}

void LuckyCardNew::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGameBackdrop(painter, rect(), QStringLiteral("Lucky Card New"));
}

} // namespace vg
