#pragma once

#include "framework/navigator.h"
#include "framework/registry.h"

#include <QPointer>

#include <functional>
#include <memory>

class QKeyEvent;
class QPainter;

namespace vg {

class ConfirmationPopUp;

// One visit of a lobby game page: the controller the page started with, and whether the leave
// operation has run for it. The exit dialog shares it, since the dialog can outlive the page.
template <class Controller> struct GameVisit {
    QPointer<Controller> controller;
    bool left = false;

    // The leave operation, at most once per visit.
    void leaveOnce(PageContext context) {
        if (left || !controller)
            return;
        left = true;
        controller->disConnectToServer(context);
    }

    void leave(PageContext context) {
        left = true;
        if (controller)
            controller->disConnectToServer(context);
    }
};

template <class Controller> using GameVisitPtr = std::shared_ptr<GameVisit<Controller>>;

// Where a leave operation finds the app-wide view models: the page while it stands, else the
// navigator (a page being taken down can no longer be looked through).
PageContext leaveContext(QWidget* page);

// Makes the content of an exit dialog around its "Yes" action.
using ExitPopUpFactory = std::function<ConfirmationPopUp*(std::function<void()> onYes)>;

// Opens an exit dialog over the top route with a transparent barrier: the shared
// Luck12ExitPopUp unless `makePopUp` makes another. "Yes" runs onYes with the dialog's route;
// "No" and a tap outside close the dialog.
Route* showExitDialog(QWidget* from, std::function<void(Route* dialog)> onYes,
                      ExitPopUpFactory makePopUp = {});

// The lobby games' exit dialog for a visit: "Yes" leaves (unless the teardown already has) and
// opens the lobby in place of the dialog; the game page stays beneath it.
template <class Controller>
void showLeaveDialog(QWidget* page, GameVisitPtr<Controller> visit, ExitPopUpFactory makePopUp = {}) {
    QPointer<QWidget> guard(page);
    showExitDialog(
        page,
        [visit, guard](Route* dialog) {
            visit->leaveOnce(leaveContext(guard));
            if (Navigator* nav = Navigator::of(dialog))
                nav->replaceTopNamed(QStringLiteral("/dashboard"));
        },
        std::move(makePopUp));
}

// A game page's teardown: the visit leaves once, then its controller is reset and the page
// lets go of the keys.
template <class Controller> void tearDownVisit(QWidget* page, const GameVisitPtr<Controller>& visit) {
    visit->leaveOnce(leaveContext(page));
    if (visit->controller)
        visit->controller->resetWheel();
    page->clearFocus();
}

// Backspace closes the page at once (its back handler then runs); true when the key was it.
bool closePageOnBackspace(QWidget* page, QKeyEvent* event);

// The game pages' placeholder backdrop: dark felt with the game's name in the middle.
void paintGameBackdrop(QPainter& painter, const QRect& area, const QString& name);

} // namespace vg
