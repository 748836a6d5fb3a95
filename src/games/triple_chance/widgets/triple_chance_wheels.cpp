/*
 * Ties the digit wheels to the controller that starts and stops them. Construction or a change of
 * controller schedules a task that puts a StartHook and a StopHook into the controller's slots for
 * the wheel's ring. Calling a hook leads through startWheel or stopWheel to the inherited wheel
 * machine, and the spin callbacks turn the shared audio on and off. The hooks hold the wheel by
 * QPointer, which turns null when the wheel is destroyed.
 */
#include "games/triple_chance/widgets/triple_chance_wheels.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "games/common/wheel_layouts.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "platform/audio/audio_controller.h"

namespace vg {

namespace {

WheelWidget::Look lookFor(TripleChanceWheel::Ring ring) {
    // The stand-in drawing's labels follow the digit table the images are painted from.
    const auto& layout = ring == TripleChanceWheel::Ring::First    ? wheels::tripleChanceFirstWheel
                         : ring == TripleChanceWheel::Ring::Second ? wheels::tripleChanceSecondWheel
                                                                   : wheels::tripleChanceThirdWheel;
    QStringList labels;
    for (int i = 0; i < layout.segmentCount; ++i)
        labels << QString::number(layout.resultAt(i));
    return {QString::fromLatin1(layout.image.data(), qsizetype(layout.image.size())), labels};
}

} // namespace

WheelConfig TripleChanceWheel::config() {
    WheelConfig c;
    // Must agree with the segment counts of the layout tables, from which lookFor makes the
    // labels.
    c.segmentCount = 10;
    c.startTurn = Millis(900);
    c.middleTurn = Millis(900);
    c.finishTurn = Millis(1800);
    c.restDelay = Millis(100);
    c.stopWhileSpinningDelay = Millis(300);
    c.stopWhileRestingDelay = Millis(800);
    c.startRule = WheelConfig::StartRule::Restart;
    return c;
}

void TripleChanceWheel::StartHook::operator()() const {
    if (wheel)
        wheel->startWheel();
}

void TripleChanceWheel::StopHook::operator()(int index) const {
    if (wheel)
        wheel->stopWheel(index);
}

TripleChanceWheel::TripleChanceWheel(Ring ring, TripleChanceController* controller, double size,
                                     int initialIndex, QWidget* parent)
    : WheelWidget(config(), lookFor(ring), size, parent), m_ring(ring), m_controller(controller) {
    // Ring numbers start at 1, giving tripleWheel1 to tripleWheel3.
    setObjectName(QStringLiteral("tripleWheel%1").arg(int(ring)));
    scheduleAssign();
    machine().restAtAfterDelay(initialIndex);
}

TripleChanceWheel::~TripleChanceWheel() {
    // Done here and not left to the base destructor: by then a virtual call would no longer reach
    // this class's onDisposed.
    dispose();
}

void TripleChanceWheel::setController(TripleChanceController* controller) {
    if (controller == m_controller)
        return;
    m_controller = controller;
    scheduleAssign();
}

// After the frame that shows the wheel (or shows it on another controller).
void TripleChanceWheel::scheduleAssign() {
    // Without a scheduler the hooks are not set.
    if (Scheduler* s = env().scheduler)
        s->after(Millis(0), this, [this] { _assignWheelCallbacks(); });
}

void TripleChanceWheel::_assignWheelCallbacks() {
    // The wheel or the controller may have gone since the scheduling. The controller is read only
    // now, so after two quick changes both tasks write to the latest one.
    if (isDisposed() || !m_controller)
        return;
    TripleChanceController& c = *m_controller;
    switch (m_ring) {
    case Ring::First:
        c.setFirstStartWheel(StartHook{this});
        c.setFirstStopWheel(StopHook{this});
        break;
    case Ring::Second:
        c.setSecondStartWheel(StartHook{this});
        c.setSecondStopWheel(StopHook{this});
        break;
    case Ring::Third:
        c.setThirdStartWheel(StartHook{this});
        c.setThirdStopWheel(StopHook{this});
        break;
    }
}

bool TripleChanceWheel::ownsHooksOf(const TripleChanceController* controller) const {
    if (!controller)
        return false;
    const TripleChanceController::StartHook* start = nullptr;
    const TripleChanceController::StopHook* stop = nullptr;
    switch (m_ring) {
    case Ring::First:
        start = &controller->firstStartWheel();
        stop = &controller->firstStopWheel();
        break;
    case Ring::Second:
        start = &controller->secondStartWheel();
        stop = &controller->secondStopWheel();
        break;
    case Ring::Third:
        start = &controller->thirdStartWheel();
        stop = &controller->thirdStopWheel();
        break;
    }
    // target() yields null unless the slot holds exactly this hook type, so a do-nothing pair
    // gives false, as does a pair set by another wheel of the same ring.
    const auto* s = start->target<StartHook>();
    const auto* t = stop->target<StopHook>();
    return s && t && s->wheel == this && t->wheel == this;
}

void TripleChanceWheel::startWheel() {
    machine().startWheel();
}

void TripleChanceWheel::stopWheel(int index) {
    machine().stopWheel(index);
}

void TripleChanceWheel::nhanKetQua(int index) {
    machine().nhanKetQua(index);
}

void TripleChanceWheel::onSpinStarted() {
    // One ring speaks for all three, so a joint spin starts the music once.
    if (m_ring != Ring::Second)
        return;
    // Silent while the first result load still shows the loading view.
    const TripleChanceResultViewModel* results = m_controller ? m_controller->resultViewModel() : nullptr;
    // With no controller or no results this check is passed over and the music plays.
    if (results && results->isLoading())
        return;
    detach(AudioController::playSpinMusic(QString::fromLatin1(spinMusic)));
}

void TripleChanceWheel::onSpinFinished() {
    // Not limited to the middle ring: the first ring to finish stops the music.
    detach(AudioController::stopAudio());
}

void TripleChanceWheel::onDisposed() {
    // The operations stay on the controller; they do nothing once the wheel has gone.
    detach(AudioController::stopAudio());
}

} // namespace vg
