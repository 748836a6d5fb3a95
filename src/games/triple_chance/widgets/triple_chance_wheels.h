#pragma once

#include "games/common/wheel/wheel_widget.h"

#include <QPointer>

namespace vg {

class TripleChanceController;

// One of the three concentric digit wheels on the visit's TripleChanceController. After its
// first frame the wheel sets its start and stop operations as the controller's pair for its
// ring; the controller's own reset puts do-nothing pairs back. An operation that outlives its
// wheel does nothing. Every wheel stops the shared audio when its spin finishes or it goes; only
// the middle ring starts the spin music, and not while the first result load is loading.
class TripleChanceWheel : public WheelWidget {
    Q_OBJECT
public:
    enum class Ring { First = 1, Second = 2, Third = 3 };

    // The ten-segment wheel of this game: 900 ms start turns, a 900 ms middle, an 1800 ms
    // finish; at rest 100 ms after creation; a start always starts over.
    static WheelConfig config();
    static constexpr const char* spinMusic = "assets/sound/musicOne.mp3";

    TripleChanceWheel(Ring ring, TripleChanceController* controller, double size, int initialIndex,
                      QWidget* parent = nullptr);
    ~TripleChanceWheel() override;

    Ring ring() const { return m_ring; }
    TripleChanceController* tripleController() const { return m_controller; }
    // The page rebuilt the wheel for another controller: the operations move there after that frame.
    void setController(TripleChanceController* controller);

    void startWheel();
    void stopWheel(int index);
    void nhanKetQua(int index);

    struct StartHook {
        QPointer<TripleChanceWheel> wheel;
        void operator()() const;
    };
    struct StopHook {
        QPointer<TripleChanceWheel> wheel;
        void operator()(int index) const;
    };
    // The controller's pair for this ring is this wheel's own.
    bool ownsHooksOf(const TripleChanceController* controller) const;

protected:
    void onSpinStarted() override;
    void onSpinFinished() override;
    void onDisposed() override;

private:
    void scheduleAssign();
    void _assignWheelCallbacks();

    Ring m_ring;
    QPointer<TripleChanceController> m_controller;
};

} // namespace vg
