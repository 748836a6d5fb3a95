#pragma once

#include <QObject>
#include <QWidget>

#include <optional>
#include <utility>

namespace vg {

// Repaints `widget` on `model`'s change only when what the widget shows has changed: `shown`
// returns the values it paints (any type with ==, e.g. a tuple), compared with those of the
// last change. A model changes every second on a game page; most widgets show none of it.
template <class Model, class Shown>
void repaintWhenShownChanges(QWidget* widget, Model* model, Shown shown) {
    using Values = decltype(shown());
    QObject::connect(model, &Model::changed, widget,
                     [widget, shown = std::move(shown), last = std::optional<Values>()]() mutable {
                         Values now = shown();
                         if (last && *last == now)
                             return;
                         last = std::move(now);
                         widget->update();
                     });
}

} // namespace vg
