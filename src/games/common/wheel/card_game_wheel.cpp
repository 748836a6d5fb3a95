/*
 * Connects a wheel's start and stop operations to one of a board controller's two hook pairs, and
 * its spins to the spin music. The controller calls the hooks, which reach startWheel and
 * stopWheel, and these hand over to the wheel's state machine. Hooks are replaced only after an
 * ownership test, because several wheels may use the same controller in turn.
 */
#include "games/common/wheel/card_game_wheel.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "games/common/card_board/card_board_controller.h"
#include "platform/audio/audio_controller.h"

namespace vg {

namespace {

WheelWidget::Look lookFor(CardGameWheel::Role role) {
    // Stand-in labels in the order of the games' rank (Q, K, J) and suit (c, d, s, h) tables,
    // for when the images are not bundled.
    if (role == CardGameWheel::Role::Rank)
        return {QString::fromLatin1(CardGameWheel::rankImage), {"Q", "K", "J"}};
    return {QString::fromLatin1(CardGameWheel::suitImage),
            {QStringLiteral("\u2663"), QStringLiteral("\u2666"), QStringLiteral("\u2660"),
             QStringLiteral("\u2665")}};
}

// The rank wheel uses the controller's first pair and the suit wheel its second. hooksOf must
// follow the same mapping, or the ownership test would look at the other wheel's hooks.
void setHooks(CardBoardController& c, CardGameWheel::Role role, CardBoardController::StartHook start,
              CardBoardController::StopHook stop) {
    if (role == CardGameWheel::Role::Rank) {
        c.setFirstStartHook(std::move(start));
        c.setFirstStopHook(std::move(stop));
    } else {
        c.setSecondStartHook(std::move(start));
        c.setSecondStopHook(std::move(stop));
    }
}

// Yields pointers to the controller's own hooks, not copies, so they are for use at once, while
// the controller exists.
std::pair<const CardBoardController::StartHook*, const CardBoardController::StopHook*>
hooksOf(const CardBoardController& c, CardGameWheel::Role role) {
    if (role == CardGameWheel::Role::Rank)
        return {&c.firstStartHook(), &c.firstStopHook()};
    return {&c.secondStartHook(), &c.secondStopHook()};
}

} // namespace

CardGameWheel::CardGameWheel(Role role, CardBoardController* controller, double size, int index,
                             QWidget* parent)
    : WheelWidget(role == Role::Rank ? WheelConfig::rankWheel() : WheelConfig::suitWheel(), lookFor(role),
                  size, parent),
      m_role(role), m_controller(controller) {
    // Hooks wait for the next scheduler step, while the jump to the resting index waits for the
    // role's restDelay: 1000 ms for rank, 800 ms for suit.
    scheduleAssign();
    machine().restAtAfterDelay(index);
}

CardGameWheel::CardGameWheel(Role role, CardBoardController* controller, WheelConfig config, Look look,
                             double size, QWidget* parent)
    : WheelWidget(config, std::move(look), size, parent), m_role(role), m_controller(controller) {
    _assignWheelCallbacks();
}

CardGameWheel::~CardGameWheel() {
    // Called here because, once this destructor has finished, a virtual call from the base class
    // no longer reaches onDisposed in this class.
    dispose();
}

void CardGameWheel::setController(CardBoardController* controller) {
    if (controller == m_controller)
        return;
    // The old controller loses this wheel's hooks at once; the new one gets them in the scheduled
    // step. That step reads m_controller when it runs, so after two quick changes the last
    // controller gets the hooks.
    releaseHooks(m_controller);
    m_controller = controller;
    scheduleAssign();
}

// After the frame that shows the wheel (or shows it on another controller).
void CardGameWheel::scheduleAssign() {
    if (Scheduler* s = env().scheduler)
        s->after(Millis(0), this, [this] { _assignWheelCallbacks(); });
}

void CardGameWheel::_assignWheelCallbacks() {
    // The step may run after the wheel was disposed or the controller destroyed, which clears the
    // QPointer.
    if (isDisposed() || !m_controller)
        return;
    setHooks(*m_controller, m_role, StartHook{this}, StopHook{this});
}

bool CardGameWheel::ownsHooksOf(const CardBoardController* controller) const {
    if (!controller)
        return false;
    const auto [start, stop] = hooksOf(*controller, m_role);
    return hooksBelongTo(*start, *stop, this);
}

void CardGameWheel::releaseHooks(CardBoardController* controller) {
    // When a new page's wheel has already set its hooks, the old wheel's removal must not silence
    // them.
    if (!controller || !ownsHooksOf(controller))
        return;
    setHooks(
        *controller, m_role, [] {}, [](int) {});
}

void CardGameWheel::startWheel() {
    machine().startWheel();
}

void CardGameWheel::stopWheel(int index) {
    machine().stopWheel(index);
}

void CardGameWheel::nhanKetQua(int index) {
    machine().nhanKetQua(index);
}

void CardGameWheel::onSpinStarted() {
    // Only the sound is skipped; the wheel still turns. The rank wheel never asks resultsLoading.
    if (m_role == Role::Suit && m_controller && resultsLoading())
        return;
    detach(AudioController::playSpinMusic(QString::fromLatin1(spinMusic)));
}

void CardGameWheel::onSpinFinished() {
    // The audio is shared, so the first wheel to finish stops it for the other too.
    detach(AudioController::stopAudio());
}

void CardGameWheel::onDisposed() {
    releaseHooks(m_controller);
    detach(AudioController::stopAudio());
}

} // namespace vg
