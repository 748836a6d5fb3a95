#include "games/lucky_card_12/widgets/lucky12_wheels.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "platform/audio/audio_controller.h"

namespace vg {

namespace {

WheelWidget::Look lookFor(Lucky12Wheel::Role role) {
    // Stand-in labels in the order of the controller's rank (Q, K, J) and suit (c, d, s, h)
    // tables, for when the images are not bundled.
    if (role == Lucky12Wheel::Role::Rank)
        return {QString::fromLatin1(Lucky12WheelFirst::image), {"Q", "K", "J"}};
    return {QString::fromLatin1(Lucky12SecondWheel::image),
            {QStringLiteral("\u2663"), QStringLiteral("\u2666"), QStringLiteral("\u2660"),
             QStringLiteral("\u2665")}};
}

void setHooks(Lucky12Controller& c, Lucky12Wheel::Role role, Lucky12Controller::StartHook start,
              Lucky12Controller::StopHook stop) {
    if (role == Lucky12Wheel::Role::Rank) {
        c.setLucky12StartWheel(std::move(start));
        c.setLucky12StopWheel(std::move(stop));
    } else {
        c.setLucky12secondStartWheel(std::move(start));
        c.setLucky12secondStopWheel(std::move(stop));
    }
}

std::pair<const Lucky12Controller::StartHook*, const Lucky12Controller::StopHook*>
hooksOf(const Lucky12Controller& c, Lucky12Wheel::Role role) {
    if (role == Lucky12Wheel::Role::Rank)
        return {&c.lucky12StartWheel(), &c.lucky12StopWheel()};
    return {&c.lucky12secondStartWheel(), &c.lucky12secondStopWheel()};
}

} // namespace

void Lucky12Wheel::StartHook::operator()() const {
    if (wheel)
        wheel->startWheel();
}

void Lucky12Wheel::StopHook::operator()(int index) const {
    if (wheel)
        wheel->stopWheel(index);
}

Lucky12Wheel::Lucky12Wheel(Role role, Lucky12Controller* controller, double size, int index, QWidget* parent)
    : WheelWidget(role == Role::Rank ? WheelConfig::rankWheel() : WheelConfig::suitWheel(), lookFor(role),
                  size, parent),
      m_role(role), m_controller(controller) {
    scheduleAssign();
    machine().restAtAfterDelay(index);
}

Lucky12Wheel::~Lucky12Wheel() {
    dispose();
}

Lucky12WheelFirst::Lucky12WheelFirst(Lucky12Controller* controller, double size, int index, QWidget* parent)
    : Lucky12Wheel(Role::Rank, controller, size, index, parent) {}

Lucky12SecondWheel::Lucky12SecondWheel(Lucky12Controller* controller, double size, int index, QWidget* parent)
    : Lucky12Wheel(Role::Suit, controller, size, index, parent) {}

void Lucky12Wheel::setController(Lucky12Controller* controller) {
    if (controller == m_controller)
        return;
    releaseHooks(m_controller);
    m_controller = controller;
    scheduleAssign();
}

// After the frame that shows the wheel (or shows it on another controller).
void Lucky12Wheel::scheduleAssign() {
    if (Scheduler* s = env().scheduler)
        s->after(Millis(0), this, [this] { _assignWheelCallbacks(); });
}

void Lucky12Wheel::_assignWheelCallbacks() {
    if (isDisposed() || !m_controller)
        return;
    setHooks(*m_controller, m_role, StartHook{this}, StopHook{this});
}

bool Lucky12Wheel::ownsHooksOf(const Lucky12Controller* controller) const {
    if (!controller)
        return false;
    const auto [start, stop] = hooksOf(*controller, m_role);
    const auto* s = start->target<StartHook>();
    const auto* t = stop->target<StopHook>();
    return s && t && s->wheel == this && t->wheel == this;
}

void Lucky12Wheel::releaseHooks(Lucky12Controller* controller) {
    if (!controller || !ownsHooksOf(controller))
        return;
    setHooks(
        *controller, m_role, [] {}, [](int) {});
}

void Lucky12Wheel::startWheel() {
    machine().startWheel();
}

void Lucky12Wheel::stopWheel(int index) {
    machine().stopWheel(index);
}

void Lucky12Wheel::nhanKetQua(int index) {
    machine().nhanKetQua(index);
}

void Lucky12Wheel::onSpinStarted() {
    if (m_role == Role::Suit && m_controller) {
        if (auto* results = m_controller->resultViewModel(); results && results->loading())
            return;
    }
    detach(AudioController::playSpinMusic(QString::fromLatin1(spinMusic)));
}

void Lucky12Wheel::onSpinFinished() {
    detach(AudioController::stopAudio());
}

void Lucky12Wheel::onDisposed() {
    releaseHooks(m_controller);
    detach(AudioController::stopAudio());
}

} // namespace vg
