/*
 * Keeps a stack of full-window widgets, shows the uppermost ones and hands the window's keys to
 * the top one. Every way in ends in push(), which sizes and shows the route and schedules its
 * first-frame hook. Every way out takes the entry off the stack first and then calls takeDown(),
 * so code run by closed() already sees the stack without it. Deletion is deferred, which leaves a
 * route and its page usable until control is back in the event loop. Entries are guarded pointers
 * and read as null once their route has been deleted elsewhere.
 */
#include "framework/navigator.h"

#include "framework/environment.h"
#include "framework/overlay.h"
#include "framework/scheduler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace vg {

namespace {
QPointer<Navigator> g_navigator;

void runSoon(QObject* context, std::function<void()> action) {
    if (Scheduler* s = env().scheduler)
        s->after(Millis(0), context, std::move(action));
    else
        QTimer::singleShot(0, context, std::move(action));
}
} // namespace

Route::Route(Kind kind, QWidget* content, QString name)
    : m_kind(kind), m_content(content), m_name(std::move(name)) {
    if (m_content)
        m_content->setParent(this);
    if (m_kind == Kind::Page)
        setAutoFillBackground(false);
}

void Route::setBarrier(QColor color, bool dismissible) {
    m_barrier = color;
    m_dismissible = dismissible;
    update();
}

void Route::layoutContent() {
    if (!m_content)
        return;
    if (m_kind == Kind::Page) {
        m_content->setGeometry(rect());
    } else {
        QSize s = m_content->size();
        // Qt sets WA_Resized once a widget has been given a size, so content sized beforehand
        // keeps that size, while other content gets its size hint, cut down to the route. Content
        // of 300x200 in a route of 800x600 lands at (250, 200).
        if (s.isEmpty() || !m_content->testAttribute(Qt::WA_Resized))
            s = m_content->sizeHint().boundedTo(size());
        m_content->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
}

void Route::resizeEvent(QResizeEvent*) {
    layoutContent();
}

void Route::paintEvent(QPaintEvent*) {
    if (m_kind == Kind::Dialog && m_barrier.alpha() > 0) {
        QPainter p(this);
        p.fillRect(rect(), m_barrier);
    }
}

void Route::mousePressEvent(QMouseEvent* e) {
    // Pages swallow stray clicks; a dialog's barrier closes it when dismissible.
    if (m_kind == Kind::Dialog && m_dismissible && !m_disposed) {
        if (auto* nav = Navigator::of(this))
            nav->popIfTop(this);
    }
    // Accepting the click keeps Qt from passing it on to the parent widgets.
    e->accept();
}

void Route::markDisposed() {
    m_disposed = true;
}

void Route::ClosedAwaiter::await_suspend(std::coroutine_handle<> h) const {
    // takeDown() emits closed() directly, so the coroutine runs on inside that call, before the
    // page's onDispose(). The single-shot connection resumes the handle at most once.
    QObject::connect(
        route.data(), &Route::closed, qApp, [h] { h.resume(); }, Qt::SingleShotConnection);
}

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
    g_navigator = this;
    qApp->installEventFilter(this);
}

Navigator::~Navigator() {
    if (qApp)
        qApp->removeEventFilter(this);
    // Take pages down in order so their teardown runs while everything they use still exists.
    while (!m_stack.isEmpty()) {
        Route* r = m_stack.takeLast();
        if (r)
            takeDown(r);
    }
}

Navigator* Navigator::instance() {
    return g_navigator.data();
}

Navigator* Navigator::of(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* n = qobject_cast<const Navigator*>(p))
            return const_cast<Navigator*>(n);
    return instance();
}

void Navigator::push(Route* route) {
    if (!route)
        return;
    route->setParent(this);
    route->setGeometry(rect());
    // A hidden widget gets its resize event only when it is shown, so the content is laid out here
    // without waiting for it.
    route->layoutContent();
    m_stack.append(route);
    route->show();
    route->raise();
    updateVisibility();
    scheduleFirstFrame(route);
    emit stackChanged();
}

Route* Navigator::pushNamed(const QString& name) {
    if (name.isEmpty() || !m_factory)
        return nullptr;
    Route* r = m_factory(name);
    push(r);
    return r;
}

void Navigator::replaceTop(Route* route) {
    if (!route)
        return;
    if (!m_stack.isEmpty()) {
        // The old page gets onDispose() but not onPopped(), and stackChanged() comes once, from
        // push(). A null route has already returned above, so a factory that makes nothing leaves
        // the stack as it was.
        Route* old = m_stack.takeLast();
        if (old)
            takeDown(old);
    }
    push(route);
}

Route* Navigator::replaceTopNamed(const QString& name) {
    if (name.isEmpty() || !m_factory)
        return nullptr;
    Route* r = m_factory(name);
    replaceTop(r);
    return r;
}

void Navigator::removeAllAndPush(Route* route) {
    if (!route)
        return;
    // The stack is read afresh on each turn: a route pushed by a closed() handler meanwhile is
    // taken down too.
    while (!m_stack.isEmpty()) {
        Route* old = m_stack.takeLast();
        if (old)
            takeDown(old);
    }
    push(route);
}

Route* Navigator::removeAllAndPushNamed(const QString& name) {
    if (name.isEmpty() || !m_factory)
        return nullptr;
    Route* r = m_factory(name);
    removeAllAndPush(r);
    return r;
}

bool Navigator::pop() {
    if (m_stack.isEmpty())
        return false;
    Route* r = m_stack.takeLast();
    if (!r)
        return false;
    takeDown(r);
    updateVisibility();
    emit stackChanged();
    // The stack and the visibility are settled by now, so the handler may itself push or pop. The
    // page still exists because takeDown() only deletes later.
    if (Page* p = r->page())
        p->onPopped();
    return true;
}

bool Navigator::remove(Route* route) {
    // Null is ruled out first, since it would compare equal to an entry whose route has been
    // deleted.
    const qsizetype at = route ? m_stack.indexOf(QPointer<Route>(route)) : -1;
    if (at < 0)
        return false;
    m_stack.removeAt(at);
    takeDown(route);
    updateVisibility();
    emit stackChanged();
    return true;
}

bool Navigator::popIfTop(Route* route) {
    if (!route || top() != route)
        return false;
    return pop();
}

void Navigator::back() {
    Route* r = top();
    if (!r)
        return;
    if (Page* p = r->page(); p && p->onBackRequested())
        return;
    if (depth() > 1)
        pop();
    else
        QApplication::quit();
}

Route* Navigator::top() const {
    for (int i = int(m_stack.size()) - 1; i >= 0; --i)
        if (m_stack[i])
            return m_stack[i];
    return nullptr;
}

QList<Route*> Navigator::routes() const {
    QList<Route*> out;
    for (const auto& r : m_stack)
        if (r)
            out.append(r);
    return out;
}

Route* Navigator::showDialog(QWidget* content, QColor barrier, bool dismissible) {
    auto* r = new Route(Route::Kind::Dialog, content);
    r->setBarrier(barrier, dismissible);
    push(r);
    return r;
}

// The caller has already taken the route off the stack. The flag is set before the signal, so a
// whenClosed() awaited from then on continues at once instead of waiting for a signal that has
// passed. Deletion is deferred because the call can come from the route's own mouse handler.
void Navigator::takeDown(Route* route) {
    route->markDisposed();
    route->hide();
    emit route->closed();
    if (Page* p = route->page())
        p->onDispose();
    route->deleteLater();
}

void Navigator::updateVisibility() {
    // Visible: the top route and every route above the highest page.
    bool belowPage = false;
    // With page A, page B and dialog C from bottom to top, C and B are shown; B then sets the
    // flag, and A is hidden.
    for (int i = int(m_stack.size()) - 1; i >= 0; --i) {
        Route* r = m_stack[i];
        if (!r)
            continue;
        r->setVisible(!belowPage);
        if (r->kind() == Route::Kind::Page)
            belowPage = true;
    }
}

void Navigator::scheduleFirstFrame(Route* route) {
    QPointer<Route> guard(route);
    // This runs after push() has returned; a route taken down or deleted by then gets no
    // onFirstFrame().
    runSoon(route, [guard] {
        if (!guard || guard->disposed() || guard->m_firstFrameDone)
            return;
        guard->m_firstFrameDone = true;
        if (Page* p = guard->page())
            p->onFirstFrame();
    });
}

void Navigator::resizeEvent(QResizeEvent*) {
    for (const auto& r : m_stack)
        if (r)
            r->setGeometry(rect());
}

// As a filter on the application this sees the events of every object, so all but this window's
// keys are let through early. Returning true ends the event's delivery.
bool Navigator::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != window())
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    // A key event propagating from child to parent passes the application filter once per
    // widget; hand it to the route once, at its first receiver.
    const bool propagating = event == m_lastKeyEvent && m_lastKeyReceiver && m_lastKeyReceiver != w &&
                             w->isAncestorOf(m_lastKeyReceiver);
    // Recorded at each hop, so that a key climbing from a field to its panel and on to the window
    // is compared with the widget just below.
    m_lastKeyEvent = event;
    m_lastKeyReceiver = w;
    if (propagating)
        return false;
    // A later key event may reuse this one's address: the record holds only while this one is
    // being delivered.
    QMetaObject::invokeMethod(
        this,
        [this, event] {
            // A newer key event may be on record by the time this runs, and that record must stay.
            if (m_lastKeyEvent == event)
                m_lastKeyEvent = nullptr;
        },
        Qt::QueuedConnection);

    // A modal overlay entry (a win notice) takes no keys and lets none through.
    for (const QObject* child : window()->children())
        if (auto* entry = qobject_cast<const QWidget*>(child);
            entry && !entry->isHidden() && entry->property(kModalOverlayProperty).toBool())
            return true;

    Route* r = top();
    if (!r)
        return false;
    if (Page* p = r->page(); p && p->onKey(ke))
        return true;
    // Auto-repeat is left out so that holding Escape closes one route, not several. A dialog that
    // cannot be dismissed still consumes the key.
    if (type == QEvent::KeyPress && ke->key() == Qt::Key_Escape && !ke->isAutoRepeat()) {
        if (r->kind() == Route::Kind::Dialog) {
            if (r->m_dismissible)
                pop();
        } else {
            back();
        }
        return true;
    }
    return false;
}

} // namespace vg
