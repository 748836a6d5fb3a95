#pragma once

#include "common/async_test.h"
#include "common/fake_spin_api.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/timer_36/controller/timer36_controller.h"
#include "games/timer_36/view_model/timer36_last_result_view_model.h"
#include "games/timer_36/view_model/timer36_win_a_view_model.h"
#include "helper/network/network_api_services.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace vg::test {

// A window with the app-wide view models Timer 36 looks up and one page at "/game36View" that
// plays on the registry's controller. Time is virtual; the session's user id is "1".
struct Timer36Stage {
    ManualScheduler manual;
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 58, 30))};
    MemorySettingsStore settings;
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<Page> page; // null once taken down
    Timer36Controller* controller = nullptr;
    // What the wheel and the ball were asked, in order: "wheel", "ball", "stop wheel N", "stop ball N".
    QStringList wheels;

    explicit Timer36Stage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"),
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
        root->provide<Timer36Controller>();
        root->provide<Timer36LastResultViewModel>();
        root->provide<Timer36WinAViewModel>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        nav->setRouteFactory(
            [](const QString& name) { return new Route(Route::Kind::Page, new Page, name); });
        window->show();
        page = new Page;
        nav->push(new Route(Route::Kind::Page, page, QStringLiteral("/game36View")));
        controller = &appInstance<Timer36Controller>();
        controller->setStartWheel([this] { wheels.append("wheel"); });
        controller->setStartWheels([this] { wheels.append("ball"); });
        controller->setStopWheel([this](int i) { wheels.append(QStringLiteral("stop wheel %1").arg(i)); });
        controller->setStopWheels([this](int i) { wheels.append(QStringLiteral("stop ball %1").arg(i)); });
    }

    ~Timer36Stage() {
        if (!spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }, 5000))
            qWarning("a request was still under way when the stage closed");
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        Overlay::setDefaultHost(nullptr);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        Utils::imageEntry = nullptr;
        Utils::isImageShown = false;
    }

    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    Timer36LastResultViewModel& results() { return appInstance<Timer36LastResultViewModel>(); }
    Timer36WinAViewModel& winA() { return appInstance<Timer36WinAViewModel>(); }
    PageContext context() const { return PageContext(page.data()); }
    double balance() { return profile().balance().toDouble(); }

    void takePageDown() {
        nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The banner's picture while one is shown; empty otherwise.
    static QString bannerAsset() {
        QWidget* b = Utils::imageEntry.data();
        return b && !b->isHidden() ? b->property("asset").toString() : QString();
    }
    static void clearBanner() {
        if (Utils::imageEntry)
            Utils::imageEntry->hide();
    }
    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

} // namespace vg::test
