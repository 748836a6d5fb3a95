#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <coroutine>
#include <functional>

class QKeyEvent;

namespace vg {

// A screen's content. The navigator calls these hooks; pages override what they need.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr) : QWidget(parent) {}

    // Once, after the route's first frame has been shown.
    virtual void onFirstFrame() {}
    // Once, when the route is taken down (popped, replaced or cleared). The page still exists.
    virtual void onDispose() {}
    // The back handler: runs after the route has been popped from the top of the stack.
    virtual void onPopped() {}
    // A back request while this route is on top; return false to let the navigator pop it.
    virtual bool onBackRequested() { return false; }
    // Key events while this route is on top (down, up and repeat). Return true to consume.
    virtual bool onKey(QKeyEvent*) { return false; }
};

// One entry of the navigator's stack: a full-window page, or a dialog drawn over the routes
// beneath it with a barrier.
class Route : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Page, Dialog };

    Route(Kind kind, QWidget* content, QString name = {});

    Kind kind() const { return m_kind; }
    QString name() const { return m_name; }
    QWidget* content() const { return m_content; }
    Page* page() const { return qobject_cast<Page*>(m_content.data()); }
    bool disposed() const { return m_disposed; }

    // Dialog barrier: its colour (transparent for none) and whether a tap on it closes the dialog.
    void setBarrier(QColor color, bool dismissible);

    // co_await route->whenClosed(): resumes as soon as the route is taken down (at once when it
    // already is). Resumed directly from the taking down, so it cannot be lost with the route.
    struct ClosedAwaiter {
        QPointer<Route> route;
        bool await_ready() const noexcept { return !route || route->disposed(); }
        void await_suspend(std::coroutine_handle<> h) const;
        void await_resume() const noexcept {}
    };
    ClosedAwaiter whenClosed() { return ClosedAwaiter{this}; }

signals:
    // The route has been taken down.
    void closed();

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    friend class Navigator;
    void layoutContent();
    void markDisposed();

    Kind m_kind;
    QPointer<QWidget> m_content;
    QString m_name;
    QColor m_barrier{0, 0, 0, 138};
    bool m_dismissible = true;
    bool m_disposed = false;
    bool m_firstFrameDone = false;
};

// The stack of routes. Routes beneath the top stay alive; the top route, and the routes beneath
// a dialog down to the nearest page, are visible.
class Navigator : public QWidget {
    Q_OBJECT
public:
    using RouteFactory = std::function<Route*(const QString& name)>;

    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void setRouteFactory(RouteFactory factory) { m_factory = std::move(factory); }

    void push(Route* route);
    // Named routes come from the route factory; a request without a name opens nothing.
    Route* pushNamed(const QString& name);
    // Takes the top route down (even a dialog) and pushes `route` in its place.
    void replaceTop(Route* route);
    Route* replaceTopNamed(const QString& name);
    // Takes every route down and pushes `route`.
    void removeAllAndPush(Route* route);
    Route* removeAllAndPushNamed(const QString& name);
    // Takes the top route down, then runs its page's back handler. False when empty.
    bool pop();
    // Takes `route` down wherever it lies in the stack; no back handler runs. False when it is
    // not in the stack.
    bool remove(Route* route);
    // Pops `route` if it is on top (a dialog closing itself); false otherwise.
    bool popIfTop(Route* route);
    // The system back action: the top page may refuse it; with one route left the app ends.
    void back();

    Route* top() const;
    QList<Route*> routes() const;
    int depth() const { return int(m_stack.size()); }

    // The navigator a widget lives in, or the application's one.
    static Navigator* of(const QWidget* w);
    static Navigator* instance();

    // Dialog helper: wraps `content` in a dialog route with the given barrier and pushes it.
    Route* showDialog(QWidget* content, QColor barrier = QColor(0, 0, 0, 138), bool dismissible = true);

signals:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void takeDown(Route* route);
    void updateVisibility();
    void scheduleFirstFrame(Route* route);

    QList<QPointer<Route>> m_stack;
    RouteFactory m_factory;
    const QEvent* m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
};

} // namespace vg
