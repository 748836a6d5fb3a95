#include "games/triple_chance/widgets/triple_chance.h"

#include "games/triple_chance/controller/triple_chance_controller.h"

#include <QPainter>

namespace vg {

TripleChance::TripleChance(QWidget* parent)
    : Page(parent), m_visit(std::make_shared<GameVisit<TripleChanceController>>()) {}

TripleChanceController* TripleChance::controller() const {
    return m_visit->controller;
}

void TripleChance::onFirstFrame() {
    try {
        m_visit->controller = &lookup<TripleChanceController>(this);
    } catch (const LookupError&) {
    }
}

void TripleChance::onDispose() {
    // Also after a "Yes": this game leaves once more when its page is taken down.
    m_visit->leave(leaveContext(this));
    if (m_visit->controller)
        m_visit->controller->resetWheel();
}

bool TripleChance::onBackRequested() {
    auto visit = m_visit;
    QPointer<QWidget> page(this);
    showExitDialog(this, [visit, page](Route* dialog) {
        visit->leave(leaveContext(page));
        Navigator* nav = Navigator::of(dialog);
        if (!nav)
            return;
        // The lobby takes the game page's place; the dialog goes with it.
        nav->popIfTop(dialog);
        nav->replaceTopNamed(QStringLiteral("/dashboard"));
    });
    return true;
}

void TripleChance::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGameBackdrop(painter, rect(), QStringLiteral("Triple Chance"));
}

} // namespace vg
