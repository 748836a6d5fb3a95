/*
 * Drives a ten-segment wheel through the shared wheel machine and paints the blinking bulbs placed
 * round it. Control reaches the wheel through two hooks set on the controller, which pass a start
 * or a stop index to the machine; the same hooks mark ownership when the wheel is taken down. A
 * bulb runs on two clocks: the scheduler picks the next colour at each step, and the page's frame
 * clock repaints while that colour blends in. Showing a bulb starts both and hiding it stops both.
 */
#include "games/spin_to_win/widgets/spin_wheel.h"

#include "framework/environment.h"
#include "framework/registry.h"
#include "games/common/wheel_layouts.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace vg {

namespace {

// Stand-in labels in wheel order, for when the image is not bundled.
QStringList numberLabels() {
    QStringList labels;
    for (int number : wheels::spinToWinWheel.results)
        labels.append(QString::number(number));
    return labels;
}

} // namespace

WheelConfig SpinWheel::config() {
    WheelConfig c;
    c.segmentCount = segments;
    c.startTurn = startTurn;
    c.middleTurn = middleTurn;
    c.finishTurn = finishTurn;
    c.restDelay = restDelay;
    c.startRule = WheelConfig::StartRule::Restart;
    c.resetAngleOnStart = true;
    c.idleStopRule = WheelConfig::IdleStopRule::RecordOnly;
    c.stopWhileSpinningDelay = Millis(0);
    c.direction = WheelConfig::Direction::Clockwise;
    return c;
}

SpinWheel::SpinWheel(SpinController* controller, double size, QWidget* parent)
    : WheelWidget(config(), Look{QString::fromLatin1(image), numberLabels()}, size, parent),
      m_controller(controller) {
    if (m_controller) {
        m_controller->setSpinStartWheel(StartHook{this});
        m_controller->setSpinStopWheel(StopHook{this});
    }
    machine().restAtAfterDelay([this] { return lastResultIndex(); });
}

SpinWheel::~SpinWheel() {
    // Disposing here, while the object is still a SpinWheel, matters: a virtual call made from the
    // base destructor would no longer reach this class's onDisposed().
    dispose();
}

// The "win_index" of the first result the registered list holds now, if it has one.
std::optional<int> SpinWheel::lastResultIndex() const {
    try {
        const auto& results = lookup<SpinResultViewModel>(this).results();
        if (results.isEmpty())
            return std::nullopt;
        return results.first().winIndex;
    } catch (const LookupError&) {
        // A list that is not registered counts as one without results, so the lookup's exception
        // never leaves this function.
        return std::nullopt;
    }
}

void SpinWheel::startWheel() {
    machine().startWheel();
}

void SpinWheel::stopWheel(int index) {
    machine().stopWheel(index);
}

bool SpinWheel::ownsHooks() const {
    return m_controller && hooksBelongTo(m_controller->spinStartWheel(), m_controller->spinStopWheel(), this);
}

void SpinWheel::onDisposed() {
    // If a newer wheel has already set its own hooks, clearing them here would cut that wheel off
    // from the controller.
    if (!ownsHooks())
        return;
    m_controller->setSpinStartWheel([] {});
    m_controller->setSpinStopWheel([](int) {});
}

// ---- bulb ----

// The primary green, red and yellow of the Material palette.
const QColor SpinWheelBulb::green = QColor(0xFF4CAF50u);
const QColor SpinWheelBulb::red = QColor(0xFFF44336u);
const QColor SpinWheelBulb::yellow = QColor(0xFFFFEB3Bu);

SpinWheelBulb::SpinWheelBulb(QSizeF box, QWidget* parent)
    : QWidget(parent), m_box(box), m_color(green), m_from(green) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setBox(box);
}

// Matches exact colours, and anything unmatched gives green. Steps must therefore pass the colour
// stepped to, not a blended one.
QColor SpinWheelBulb::next(const QColor& c) {
    if (c == green)
        return red;
    if (c == red)
        return yellow;
    return green;
}

void SpinWheelBulb::setBox(QSizeF box) {
    m_box = box;
    // Rounds up so that a fractional box keeps its whole glow: a width of 14.4 gives 14.4 + 24 =
    // 38.4, so 39 pixels.
    setFixedSize(int(std::ceil(box.width() + 2 * glowMargin)), int(std::ceil(box.height() + 2 * glowMargin)));
    update();
}

void SpinWheelBulb::placeBox(QPointF topLeft) {
    move(int(std::lround(topLeft.x() - glowMargin)), int(std::lround(topLeft.y() - glowMargin)));
}

QColor SpinWheelBulb::shownColor() const {
    if (!m_blending)
        return m_color;
    // The clamp holds the target colour when a frame comes late. Halfway from green to red, at 150
    // ms, t is 0.5 and the red channel is 76 + (244 - 76) * 0.5 = 160.
    const double t =
        std::clamp(double((FrameClock::of(this)->now() - m_changedAt).count()) / step.count(), 0.0, 1.0);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(m_from.red(), m_color.red()), mix(m_from.green(), m_color.green()),
                  mix(m_from.blue(), m_color.blue()), mix(m_from.alpha(), m_color.alpha()));
}

void SpinWheelBulb::showEvent(QShowEvent*) {
    _startColorChange();
}

void SpinWheelBulb::hideEvent(QHideEvent*) {
    stopBlink();
}

void SpinWheelBulb::_startColorChange() {
    // A repeated show event must not start a second chain of steps beside the running one.
    if (m_blinking)
        return;
    m_blinking = true;
    m_color = m_from = green;
    m_blending = false;
    update();
    scheduleStep(m_generation);
}

void SpinWheelBulb::stopBlink() {
    m_blinking = false;
    m_blending = false;
    // The blinking flag alone would not stop an old step: hidden and shown again within 300 ms,
    // the bulb is blinking once more when that step fires, and two chains would run.
    ++m_generation;
    m_frames.stop();
}

// The one repeating timer: each step schedules the next, on the injected scheduler, for as
// long as the bulb is shown; the bulb going takes its pending step with it.
void SpinWheelBulb::scheduleStep(quint64 generation) {
    Scheduler* s = env().scheduler;
    // Without a scheduler the bulb simply stays green.
    if (!s)
        return;
    s->after(step, this, [this, generation] {
        if (generation != m_generation || !m_blinking)
            return;
        // Taken before the target and the time change, since shownColor() reads both; a blend
        // still under way then continues from the colour on screen without a jump.
        m_from = shownColor();
        m_color = next(m_color);
        m_changedAt = FrameClock::of(this)->now();
        m_blending = true;
        blend();
        scheduleStep(generation);
    });
}

// The change blends frame by frame until it has fully shown.
void SpinWheelBulb::blend() {
    update();
    // A running subscription also serves the new blend, because its callback reads m_changedAt
    // afresh on each frame.
    if (m_frames.isActive())
        return;
    m_frames = FrameClock::of(this)->subscribe([this] {
        update();
        if (FrameClock::of(this)->now() - m_changedAt >= step) {
            m_blending = false;
            m_frames.stop();
        }
    });
}

void SpinWheelBulb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = shownColor();
    const QRectF box(glowMargin, glowMargin, m_box.width(), m_box.height());
    const double d = std::min(box.width(), box.height());
    const QPointF centre = box.center();
    const double r = d / 2;
    // The glow: the circle spread by 4 and blurred by 4.
    const double spread = 4, blur = 4;
    // Comes to r + 12, which is glowMargin, so the glow just fits the widget. With r = 10 it is
    // 22: solid to 10/22, half at 14/22, clear at the edge. A larger spread or blur needs a larger
    // margin.
    const double outer = r + spread + 2 * blur;
    if (outer > 0) {
        QRadialGradient glow(centre, outer);
        QColor solid = c, half = c, clear = c;
        half.setAlphaF(c.alphaF() * 0.5);
        clear.setAlpha(0);
        glow.setColorAt(0, solid);
        glow.setColorAt(std::clamp((r + spread - blur) / outer, 0.0, 1.0), solid);
        glow.setColorAt(std::clamp((r + spread) / outer, 0.0, 1.0), half);
        glow.setColorAt(1, clear);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(centre, outer, outer);
    }
    p.setBrush(c);
    p.setPen(QPen(QColor(0, 0, 0, 222), 1)); // black at 87 %
    // The 1-pixel pen straddles the outline, so drawing at r - 0.5 keeps the rim's outer edge at
    // r.
    p.drawEllipse(centre, std::max(0.0, r - 0.5), std::max(0.0, r - 0.5));
}

} // namespace vg
