/*
 * Shows an animated picture clipped to a circle and closes it by tap or after a delay.
 * showJokerDialog() checks the page, puts the widget on a navigator route and schedules the
 * closing. The widget borrows the page's frame clock, so it has to let go of it if the page is
 * destroyed first.
 */
#include "games/lucky_card_16/widgets/joker_dialog.h"

#include "framework/environment.h"
#include "framework/frame_clock.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace vg {

const QString JokerDialog::image = QStringLiteral("assets/jackpot/joker.gif");

JokerDialog::JokerDialog(QWidget* page) : m_animation(this, image) {
    setObjectName(QStringLiteral("jokerDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    FrameClock* clock = FrameClock::install(page);
    FrameClock::share(this, clock);
    // Should the page go first, its clock goes with it: the animation stops rather than ask it.
    connect(clock, &QObject::destroyed, this, [this] {
        m_animation.stop();
        FrameClock::share(this, nullptr);
    });
    // A quarter of the screen height, so 600 gives 150; the lower bound of 1 keeps the widget from
    // having no size.
    const int side = std::max(1, int(0.25 * screenHeight));
    resize(side, side);
}

void JokerDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    p.setClipPath(circle);
    m_animation.paint(p, QRectF(rect()));
}

void JokerDialog::resizeEvent(QResizeEvent*) {
    // Its frames are decoded at the size shown.
    m_animation.showIn({QRectF(rect())});
}

void JokerDialog::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The dialog's parent is expected to be its route; with another parent the tap is accepted and
    // does nothing.
    if (auto* route = qobject_cast<Route*>(parentWidget()))
        if (Navigator* nav = Navigator::of(route))
            nav->popIfTop(route);
}

Route* showJokerDialog(QWidget* page) {
    if (!page || !isMounted(page))
        return nullptr;
    Navigator* nav = Navigator::of(page);
    Scheduler* scheduler = env().scheduler;
    if (!nav || !scheduler)
        return nullptr;
    Route* route = nav->showDialog(new JokerDialog(page));
    QPointer<Route> guard(route);
    QPointer<Navigator> navigator(nav);
    // Weak pointers let this run after the route or navigator has gone, and the top test keeps it
    // from closing while another dialog lies above.
    const auto closeWhenOnTop = [guard, navigator] {
        if (guard && navigator && !guard->disposed() && navigator->top() == guard)
            navigator->popIfTop(guard);
    };
    // Both run only while the route exists.
    scheduler->after(std::chrono::seconds(2), route, [route, navigator, closeWhenOnTop] {
        closeWhenOnTop();
        // Still open after the first try means something covers it, so each later stack change
        // tries again. With route as the context object, the connection ends when the route is
        // destroyed.
        if (!route->disposed() && navigator)
            QObject::connect(navigator.data(), &Navigator::stackChanged, route, closeWhenOnTop);
    });
    return route;
}

} // namespace vg
