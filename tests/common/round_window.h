#pragma once

#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "helper/network/network_api_services.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vg::test {

// A window for a game of the spin and timer server: the session's and profile view models and
// those `provide` adds at the root, and one page at `route` that plays on the registry's
// controller. Time is virtual; the session's user id is "1"; `apiUrl` also serves the profile.
struct RoundWindow {
    ManualScheduler manual;
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 58, 30))};
    MemorySettingsStore settings;
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    QPointer<Page> page; // null once taken down

    RoundWindow(const QString& apiUrl, const QString& realtimeUrl, const QString& route,
                const std::function<void(Scope&)>& provide) {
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
        provide(*root);
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        nav->setRouteFactory(
            [](const QString& name) { return new Route(Route::Kind::Page, new Page, name); });
        window->show();
        page = new Page;
        nav->push(new Route(Route::Kind::Page, page, route));
    }

    ~RoundWindow() {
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
    PageContext context() const { return PageContext(page.data()); }
    double balance() { return profile().balance().toDouble(); }

    void takePageDown() {
        nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The shell's toast while one is shown; empty otherwise.
    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

} // namespace vg::test
