#pragma once

#include "framework/observable.h"

#include <QObject>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace vg {

// What lies beneath a widget, painted by the widget itself under what it draws: the widget is
// then opaque, so its frames repaint it alone and not its parent as well.
class Backdrop {
public:
    // `beneath` paints in `w`'s coordinates; none: `w` is transparent again.
    void set(QWidget* w, std::function<void(QPainter&)> beneath) {
        m_beneath = std::move(beneath);
        w->setAttribute(Qt::WA_OpaquePaintEvent, bool(m_beneath));
        w->update();
    }
    void paint(QPainter& p) const {
        if (!m_beneath)
            return;
        p.save();
        m_beneath(p);
        p.restore();
    }

private:
    std::function<void(QPainter&)> m_beneath;
};

// Runs `changed(values)` on `model`'s change only when `shown` (values a widget shows, any type
// with ==, e.g. a tuple) differs from what it returned at the last change; while `context`
// lives. For a widget that keeps what it shows instead of working it out on every paint.
template <class Model, class Shown, class Changed>
void whenShownChanges(QObject* context, Model* model, Shown shown, Changed changed) {
    using Values = decltype(shown());
    QObject::connect(
        model, &Model::changed, context,
        [shown = std::move(shown), changed = std::move(changed), last = std::optional<Values>()]() mutable {
            Values now = shown();
            if (last && *last == now)
                return;
            last = std::move(now);
            changed(*last);
        });
}

// Repaints `widget` on `model`'s change only when what the widget shows has changed: `shown`
// returns the values it paints, compared with those of the last change. A model changes every
// second on a game page; most widgets show none of it.
template <class Model, class Shown> void repaintWhenShownChanges(QWidget* widget, Model* model, Shown shown) {
    whenShownChanges(widget, model, std::move(shown), [widget](const auto&) { widget->update(); });
}

// The same for a widget whose shown values are dear to work out (a grid of a hundred cells):
// `inputs` returns what they are made from, cheap to copy and compare (numbers, implicitly
// shared lists), and `shown` runs only when the inputs changed. A tick that changes none of
// them costs one comparison; a change of inputs repaints only when what is shown changed too.
template <class Model, class Inputs, class Shown>
void repaintWhenShownChanges(QWidget* widget, Model* model, Inputs inputs, Shown shown) {
    using In = decltype(inputs());
    using Values = decltype(shown());
    QObject::connect(model, &Model::changed, widget,
                     [widget, inputs = std::move(inputs), shown = std::move(shown),
                      lastIn = std::optional<In>(), last = std::optional<Values>()]() mutable {
                         In in = inputs();
                         if (lastIn && *lastIn == in)
                             return;
                         lastIn = std::move(in);
                         Values now = shown();
                         if (last && *last == now)
                             return;
                         last = std::move(now);
                         widget->update();
                     });
}

// The same for a widget that paints values of several models (null ones are left out): one
// record of what it shows, whichever model changed, so a change seen through one model is not
// compared with a stale record kept for another.
template <class Shown>
void repaintWhenShownChanges(QWidget* widget, std::initializer_list<Observable*> models, Shown shown) {
    using Values = decltype(shown());
    struct Record {
        Shown shown;
        std::optional<Values> last;
    };
    auto record = std::make_shared<Record>(Record{std::move(shown), std::nullopt});
    for (Observable* model : models)
        if (model)
            QObject::connect(model, &Observable::changed, widget, [widget, record] {
                Values now = record->shown();
                if (record->last && *record->last == now)
                    return;
                record->last = std::move(now);
                widget->update();
            });
}

} // namespace vg
