/*
 * Covers a player leaving a lobby game: asking for confirmation, closing the page on Backspace and
 * choosing the context the leave operation looks things up through, plus the placeholder backdrop.
 * The pop-up needs its "Yes" action before the dialog's route exists, so the action reads the
 * route from a shared slot that is filled once the dialog is shown.
 */
#include "games/common/widgets/lobby_game_exit.h"

#include "games/common/widgets/luck12_exit_pop_up.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QRadialGradient>

namespace vg {

PageContext leaveContext(QWidget* page) {
    if (page && isMounted(page))
        return PageContext(page);
    return PageContext(Navigator::of(page));
}

Route* showExitDialog(QWidget* from, std::function<void(Route* dialog)> onYes, ExitPopUpFactory makePopUp) {
    Navigator* nav = Navigator::of(from);
    if (!nav)
        return nullptr;
    // The slot holds null until showDialog has returned and again after the route is destroyed, so
    // a "Yes" at such a moment does nothing.
    auto dialog = std::make_shared<QPointer<Route>>();
    std::function<void()> yes = [dialog, onYes = std::move(onYes)] {
        if (*dialog)
            onYes(dialog->data());
    };
    ConfirmationPopUp* popUp = makePopUp ? makePopUp(std::move(yes)) : new Luck12ExitPopUp(std::move(yes));
    if (!popUp)
        return nullptr;
    Route* route = nav->showDialog(popUp, Qt::transparent, true);
    *dialog = route;
    QPointer<Navigator> navGuard(nav);
    // With the route as context object the connection ends when the route is destroyed, so the raw
    // pointer in the lambda cannot outlive it.
    QObject::connect(popUp, &ConfirmationPopUp::closeRequested, route, [navGuard, route] {
        if (navGuard)
            navGuard->popIfTop(route);
    });
    return route;
}

bool closePageOnBackspace(QWidget* page, QKeyEvent* event) {
    if (event->key() != Qt::Key_Backspace)
        return false;
    // Repeats of a held key and its release are swallowed as well, but only the first press pops,
    // so holding Backspace closes one page.
    if (event->type() == QEvent::KeyPress && !event->isAutoRepeat()) {
        auto* route = qobject_cast<Route*>(page->parentWidget());
        if (Navigator* nav = Navigator::of(page); route && nav)
            nav->popIfTop(route);
    }
    return true;
}

void paintGameBackdrop(QPainter& painter, const QRect& area, const QString& name) {
    QRadialGradient felt(area.center(), std::max(area.width(), area.height()) * 0.7);
    felt.setColorAt(0, QColor(0x0f, 0x4a, 0x36));
    felt.setColorAt(1, QColor(0x03, 0x14, 0x0f));
    painter.fillRect(area, felt);

    const int edge = std::max(1, int(area.height() * 0.01));
    painter.setPen(QPen(QColor(0xc9, 0xa2, 0x27), edge));
    painter.drawRect(area.adjusted(edge, edge, -edge, -edge));

    QFont font = painter.font();
    // Qt refuses a pixel size of zero, hence the floor of 1 for a tiny area; a height of 1080
    // gives 86.
    font.setPixelSize(std::max(1, int(area.height() * 0.08)));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(0xf5, 0xd0, 0x5e));
    painter.drawText(area, Qt::AlignCenter, name);
}

} // namespace vg
