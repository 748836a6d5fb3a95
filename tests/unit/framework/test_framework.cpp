/*
 * Exercises scopes, navigation, overlays and key delivery against a live window, with time that
 * moves only when a test advances it. Qt Test runs init before each test and cleanup after it, so
 * each test starts with a new window, root scope and empty navigator. The manual scheduler is a
 * member and is not remade, so its clock carries over from one test to the next. Routes taken down
 * linger until their deferred deletes are sent, which lets tests check the state between disposal
 * and deletion.
 */
#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/observable.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace vg;

namespace {

class Counter : public Observable {
public:
    // Static tallies show constructions and destructions that happen inside a scope, where a test
    // holds no pointer; init sets them back to zero.
    Counter() { ++made; }
    ~Counter() override { ++destroyed; }
    static inline int made = 0;
    static inline int destroyed = 0;
};

// A second provided type, to show that looking up Counter does not create its neighbours and that
// a visit scope falls back to the root.
class Other : public Observable {};

// A page that records its hooks.
class ProbePage : public Page {
public:
    explicit ProbePage(QString tag) : tag(std::move(tag)) {}
    void onFirstFrame() override { log << tag + ":first"; }
    void onDispose() override { log << tag + ":dispose"; }
    // Logs the top route as seen from inside the hook, which proves that the page beneath is
    // already on top when the hook runs.
    void onPopped() override {
        Navigator* nav = Navigator::of(this);
        log << tag + ":popped" + (nav && nav->top() ? ":top=" + nav->top()->name() : QString());
    }
    bool onKey(QKeyEvent* e) override {
        keys << QString("%1%2").arg(e->type() == QEvent::KeyPress ? "down:" : "up:").arg(e->key());
        // False leaves the event unconsumed, so a focused field inside the page still receives the
        // key.
        return false;
    }
    QString tag;
    QStringList keys;
    static inline QStringList log;
};

// Without a page, the probe is tagged with the route's name, so pushing "/a" gives log entries
// such as "/a:first".
Route* pageRoute(const QString& name, Page* page = nullptr) {
    return new Route(Route::Kind::Page, page ? page : new ProbePage(name), name);
}

} // namespace

class FrameworkTest : public QObject {
    Q_OBJECT
    ManualScheduler scheduler;
    Scope* root = nullptr;
    QWidget* window = nullptr;
    Navigator* nav = nullptr;

private slots:
    void init() {
        Environment e;
        e.scheduler = &scheduler;
        installEnvironment(e);
        Counter::made = Counter::destroyed = 0;
        ProbePage::log.clear();
        window = new QWidget;
        window->resize(800, 600);
        root = new Scope(window);
        root->provide<Counter>();
        root->provide<Other>();
        Scope::setRoot(root);
        nav = new Navigator(window);
        nav->resize(800, 600);
        nav->setRouteFactory([](const QString& name) { return pageRoute(name); });
        window->show();
    }
    void cleanup() {
        delete window;
        // Deferred deletes are asked for by type because no event loop runs between the steps of a
        // test to carry them out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
    }

    void registryMakesOneInstanceOnFirstLookup() {
        QCOMPARE(Counter::made, 0);
        QVERIFY(!root->created<Counter>());
        // Providing the types and pushing a page create no instance; the first lookup below does.
        nav->pushNamed("/a");
        QWidget* page = nav->top()->content();
        Counter& a = lookup<Counter>(page);
        Counter& b = appInstance<Counter>();
        QCOMPARE(&a, &b);
        QCOMPARE(Counter::made, 1);
        QVERIFY(!root->created<Other>());
    }

    void visitScopeHidesRootButDialogsSeeRoot() {
        auto* page = new ProbePage("game");
        // The child has no scope of its own, so its lookup has to climb to the one attached to the
        // page.
        auto* child = new QWidget(page);
        auto* visit = new Scope;
        visit->provide<Counter>();
        visit->attachTo(page);
        nav->push(pageRoute("game", page));

        Counter& fromPage = lookup<Counter>(child);
        Counter& app = appInstance<Counter>();
        QVERIFY(&fromPage != &app);
        QCOMPARE(&lookup<Counter>(page), &fromPage);

        auto* dialogContent = new QWidget;
        nav->showDialog(dialogContent);
        // The dialog is shown above the game page but does not sit inside it, so it gets the
        // application's Counter, not the visit's.
        QCOMPARE(&lookup<Counter>(dialogContent), &app);
        // Types the visit does not provide still come from the root.
        QCOMPARE(&lookup<Other>(child), &appInstance<Other>());
    }

    void visitInstanceIsReleasedWithItsPage() {
        auto* page = new ProbePage("game");
        auto* visit = new Scope;
        visit->provide<Counter>();
        visit->attachTo(page);
        nav->push(pageRoute("base"));
        nav->push(pageRoute("game", page));
        // Instances are made on first lookup; without this line there would be nothing to destroy
        // and the final count would stay 0.
        lookup<Counter>(page);
        QCOMPARE(Counter::made, 1);
        nav->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Counter::destroyed, 1);
    }

    void lookupThroughATakenDownPageFails() {
        nav->pushNamed("/base");
        nav->pushNamed("/top");
        // The guarded pointer turns null on deletion, which separates the two stages checked
        // below: off the stack, then deleted.
        QPointer<QWidget> page = nav->top()->content();
        PageContext ctx(page);
        QVERIFY(ctx.alive());
        nav->pop();
        // Gone from the stack but not yet deleted: still fails.
        QVERIFY(page);
        QVERIFY(!ctx.alive());
        QVERIFY_THROWS_EXCEPTION(LookupError, lookup<Counter>(page));
        QVERIFY_THROWS_EXCEPTION(LookupError, ctx.read<Counter>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!page);
        QVERIFY(!ctx.alive());
    }

    void replaceTopReplacesADialog() {
        nav->pushNamed("/game");
        Route* dialog = nav->showDialog(new QWidget);
        QPointer<Route> guard(dialog);
        nav->replaceTopNamed("/dashboard");
        QCOMPARE(nav->depth(), 2);
        QCOMPARE(nav->routes().at(0)->name(), QString("/game"));
        QCOMPARE(nav->routes().at(1)->name(), QString("/dashboard"));
        // The dialog is disposed at once, but its object survives here because no deferred deletes
        // have been sent.
        QVERIFY(guard && guard->disposed());
        // The page beneath the lobby is kept alive but hidden.
        QVERIFY(!nav->routes().at(0)->isVisible());
        QVERIFY(!ProbePage::log.contains("/game:dispose"));
    }

    void removeAllAndPushTakesEveryRouteDown() {
        nav->pushNamed("/splash");
        nav->pushNamed("/dashboard");
        nav->showDialog(new QWidget);
        nav->removeAllAndPushNamed("/login");
        QCOMPARE(nav->depth(), 1);
        QCOMPARE(nav->top()->name(), QString("/login"));
        // Routes go from the top down. The dialog's plain widget logs nothing, and "/login" has no
        // entry because its first frame has not come.
        QCOMPARE(ProbePage::log, QStringList({"/dashboard:dispose", "/splash:dispose"}));
    }

    void backHandlerRunsAfterPop() {
        nav->pushNamed("/beneath");
        nav->pushNamed("/game");
        ProbePage::log.clear();
        QVERIFY(nav->pop());
        QCOMPARE(ProbePage::log, QStringList({"/game:dispose", "/game:popped:top=/beneath"}));
        // Replacing is no pop: no back handler.
        ProbePage::log.clear();
        nav->replaceTopNamed("/other");
        QCOMPARE(ProbePage::log, QStringList({"/beneath:dispose"}));
    }

    void firstFrameHookRunsOnceAfterShow() {
        nav->pushNamed("/a");
        QCOMPARE(ProbePage::log, QStringList());
        // Advancing by zero is enough: the hook is already due but waits for the scheduler to run.
        scheduler.advance(Millis(0));
        QCOMPARE(ProbePage::log, QStringList({"/a:first"}));
        scheduler.advance(Millis(100));
        QCOMPARE(ProbePage::log.size(), 1);
        // A route taken down before its first frame never starts.
        nav->pushNamed("/b");
        nav->pop();
        scheduler.advance(Millis(0));
        QVERIFY(!ProbePage::log.contains("/b:first"));
    }

    void keyEventsGoToTheTopmostRouteOnce() {
        auto* lower = new ProbePage("lower");
        auto* upper = new ProbePage("upper");
        auto* field = new QLineEdit(upper);
        nav->push(pageRoute("lower", lower));
        nav->push(pageRoute("upper", upper));
        window->activateWindow();
        field->setFocus();
        QTest::keyPress(field, Qt::Key_A);
        QTest::keyRelease(field, Qt::Key_A);
        QTest::keyClick(field, Qt::Key_Return);
        // Qt::Key_A is 65. Two keys, each pressed and released, make exactly four entries, so an
        // event delivered twice would fail here.
        QCOMPARE(upper->keys, QStringList({"down:65", "up:65", QString("down:%1").arg(Qt::Key_Return),
                                           QString("up:%1").arg(Qt::Key_Return)}));
        QVERIFY(lower->keys.isEmpty());
        QCOMPARE(field->text(), QString("a"));
    }

    void aModalOverlayEntryTakesTheKeys()
    {
        auto* page = new ProbePage("page");
        nav->push(pageRoute("page", page));
        auto* notice = new QWidget;
        notice->setProperty(kModalOverlayProperty, true);
        // The layout function returns the whole size it is given, starting at the origin.
        Overlay::insert(window, notice, [](const QSize& w, const QWidget&) { return QRect(QPoint(), w); });
        QTest::keyClick(page, Qt::Key_Return);
        QVERIFY(page->keys.isEmpty());
        Overlay::remove(notice);
        QTest::keyClick(page, Qt::Key_Return);
        // One click is a press and a release, hence two entries; the keys reach the page again
        // once the entry is removed.
        QCOMPARE(page->keys.size(), 2);
    }

    void undismissibleDialogIgnoresBarrierTaps() {
        nav->pushNamed("/page");
        Route* modal = nav->showDialog(new QWidget, QColor(0, 0, 0, 138), false);
        QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(nav->top(), modal);
        Route* light = nav->showDialog(new QWidget, Qt::transparent, true);
        QTest::mouseClick(light, Qt::LeftButton, {}, QPoint(2, 2));
        // The tap takes down only the dismissible dialog, and the modal one beneath it stays.
        QCOMPARE(nav->top(), modal);
    }

    void unnamedRequestOpensNothing() {
        // The factory set in init would build a page for any name, so the null result comes from
        // the navigator itself.
        QCOMPARE(nav->pushNamed(QString()), nullptr);
        QCOMPARE(nav->depth(), 0);
    }

    void manualSchedulerSkipsActionsOfDestroyedContexts() {
        QStringList ran;
        auto* ctx = new QObject;
        scheduler.after(Millis(50), ctx, [&] { ran << "ctx"; });
        scheduler.after(Millis(20), nullptr, [&] { ran << "free"; });
        // Runs at 10 ms and schedules for 5 ms later, so "nested" falls at 15 ms, ahead of "free"
        // at 20, within the same advance.
        scheduler.after(Millis(10), nullptr,
                        [&] { scheduler.after(Millis(5), nullptr, [&] { ran << "nested"; }); });
        // Deleted before its 50 ms are up, so its action is dropped; actions with a null context
        // depend on no object.
        delete ctx;
        scheduler.advance(Millis(100));
        QCOMPARE(ran, QStringList({"nested", "free"}));
    }
};

QTEST_MAIN(FrameworkTest)
#include "test_framework.moc"
