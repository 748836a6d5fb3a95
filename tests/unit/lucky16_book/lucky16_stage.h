#pragma once

#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/widgets/joker_dialog.h"
#include "helper/network/json_map.h"
#include "helper/network/network_api_services.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

#include <memory>

namespace vg::test {

// A window with the app-wide view models Lucky 16 looks up and one page at "/lucky16" that
// plays on the registry's controller, as the route opens it. Time is virtual; the clock reads
// 14:58:30; the session's user id is "1".
struct Lucky16Stage {
    ManualScheduler manual;
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 58, 30))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    Page* page = nullptr;
    Lucky16Controller* controller = nullptr;
    // What the wheels were asked, in order: "start1", "start2", "stop1 N", "stop2 N".
    QStringList wheels;

    // `apiUrl` serves both the Lucky 16 requests and the profile read.
    explicit Lucky16Stage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"), QString realtimeUrl = {}) {
        Environment e;
        e.scheduler = &manual;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.gameApiUrl = apiUrl;
        e.lucky16ApiUrl = apiUrl;
        e.realtimeLucky16Url = realtimeUrl;
        installEnvironment(e);
        AudioController::resetForTesting();
        settings.setValue("token", "1");

        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
        updateScreenMetrics(1280, 720);
        root = new Scope(window.get());
        root->provide<UserViewModel>();
        root->provide<ProfileViewModel>();
        root->provide<LogoutViewModel>();
        root->provide<Lucky16Controller>();
        root->provide<Lucky16ResultViewModel>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        window->show();
        page = new Page;
        nav->push(new Route(Route::Kind::Page, page, QStringLiteral("/lucky16")));
        controller = &appInstance<Lucky16Controller>();
        controller->setLucky16StartWheel([this] { wheels.append("start1"); });
        controller->setLucky16secondStartWheel([this] { wheels.append("start2"); });
        controller->setLucky16StopWheel([this](int i) { wheels.append(QStringLiteral("stop1 %1").arg(i)); });
        controller->setLucky16secondStopWheel([this](int i) { wheels.append(QStringLiteral("stop2 %1").arg(i)); });
    }

    ~Lucky16Stage() {
        if (!spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }, 5000))
            qWarning("a request was still under way when the stage closed");
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        Overlay::setDefaultHost(nullptr);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        AudioController::resetForTesting();
    }

    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    Lucky16ResultViewModel& results() { return appInstance<Lucky16ResultViewModel>(); }
    PageContext context() const { return PageContext(page); }

    // Takes the game page down, as "Yes" in the exit dialog does.
    void takePageDown() {
        nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The joker dialog while it stands.
    QWidget* joker() const {
        for (Route* r : nav->routes())
            if (!r->disposed() && qobject_cast<JokerDialog*>(r->content()))
                return r->content();
        return nullptr;
    }

    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

} // namespace vg::test
