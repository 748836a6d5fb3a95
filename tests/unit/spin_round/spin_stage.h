#pragma once

#include "common/async_test.h"
#include "common/fake_spin_api.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_bet_view_model.h"
#include "games/spin_to_win/view_model/spin_history_view_model.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/view_model/spin_utils.h"
#include "helper/network/network_api_services.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace vg::test {

// A window with the app-wide view models Spin to Win looks up and one page at "/zivu2Dod"
// that plays on the registry's controller. Time is virtual; the session's user id is "1".
// Every toast of the game that appears is recorded, in order.
struct SpinStage {
    ManualScheduler manual;
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 58, 30))};
    MemorySettingsStore settings;
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<Page> page; // null once taken down
    SpinController* controller = nullptr;
    // What the wheel was asked, in order: "start", "stop N".
    QStringList wheel;

    explicit SpinStage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"),
                       QString realtimeUrl = QStringLiteral("ws://127.0.0.1:1")) {
        Environment e;
        e.scheduler = &manual;
        e.clock = &clock;
        e.settings = &settings;
        e.gameApiUrl = apiUrl;
        e.spinApiUrl = apiUrl;
        e.realtimeSpinUrl = realtimeUrl;
        installEnvironment(e);
        settings.setValue("token", "1");

        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
        updateScreenMetrics(1280, 720);
        root = new Scope(window.get());
        root->provide<UserViewModel>();
        root->provide<ProfileViewModel>();
        root->provide<SpinController>();
        root->provide<SpinBetViewModel>();
        root->provide<SpinResultViewModel>();
        root->provide<SpinHistoryViewModel>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        nav->setRouteFactory(
            [](const QString& name) { return new Route(Route::Kind::Page, new Page, name); });
        window->show();
        page = new Page;
        nav->push(new Route(Route::Kind::Page, page, QStringLiteral("/zivu2Dod")));
        controller = &appInstance<SpinController>();
        controller->setSpinStartWheel([this] { wheel.append("start"); });
        controller->setSpinStopWheel([this](int i) { wheel.append(QStringLiteral("stop %1").arg(i)); });
    }

    ~SpinStage() {
        if (!spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }, 5000))
            qWarning("a request was still under way when the stage closed");
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        Overlay::setDefaultHost(nullptr);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        SpinUtils::toastEntry = nullptr;
        SpinUtils::isToastShown = false;
        SpinUtils::winToastEntry = nullptr;
        SpinUtils::isWinToastShown = false;
    }

    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    SpinResultViewModel& results() { return appInstance<SpinResultViewModel>(); }
    SpinHistoryViewModel& history() { return appInstance<SpinHistoryViewModel>(); }
    PageContext context() const { return PageContext(page.data()); }
    double balance() { return profile().balance().toDouble(); }

    void takePageDown() {
        nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A tick as the server sends it.
    void tick(int status, int seconds) {
        controller->handleTick(
            QJsonValue(QString("{\"timerBetTime\":%1,\"timerStatus\":%2}").arg(seconds).arg(status)),
            context());
    }

    // The texts on screen now: the game's message toast, its win toast and the shell's toast.
    static QString messageToast() { return SpinUtils::textOf(SpinUtils::toastEntry.data()); }
    static QString winToast() { return SpinUtils::textOf(SpinUtils::winToastEntry.data()); }
    static QString shellToast() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

// Records each message toast that appears (a new entry), by polling after every step.
struct ToastLog {
    QPointer<QWidget> last;
    QStringList shown;
    void poll() {
        QWidget* now = SpinUtils::toastEntry.data();
        if (now && now != last.data() && !now->isHidden())
            shown.append(SpinUtils::textOf(now));
        last = now;
    }
};

} // namespace vg::test
