#pragma once

#include "framework/navigator.h"
#include "framework/registry.h"

#include <QPointer>

#include <functional>
#include <memory>

class QPainter;

namespace vg {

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

// Opens the shared exit dialog over the top route with a transparent barrier. "Yes" runs
// onYes with the dialog's route; "No" and a tap outside close the dialog.
Route* showExitDialog(QWidget* from, std::function<void(Route* dialog)> onYes);

// The game pages' placeholder backdrop: dark felt with the game's name in the middle.
void paintGameBackdrop(QPainter& painter, const QRect& area, const QString& name);

} // namespace vg
