#pragma once

#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/controller/printing_l12_controller.h"
#include "games/lucky_card_12/view_model/claim_lucky12_view_model.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/printing/capture_printer_port.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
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

// A window with the app-wide view models Lucky 12 looks up and one game page whose visit has
// a controller of its own, as the lobby opens it.
struct Lucky12Stage {
    ManualScheduler manual;
    TimerScheduler timers;
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 5, 50))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    // The receipt printer of the run, already chosen: accepted bets print their ticket.
    CapturePrinterPort printers{{QStringLiteral("TM-T20")}};
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    Page* page = nullptr;
    Lucky12Controller* controller = nullptr;

    // `realTime`: the network's own limits need real timers (requests against a server).
    explicit Lucky12Stage(QString gameApiUrl = QStringLiteral("http://127.0.0.1:1"), bool realTime = false,
                          QString realtimeUrl = {}) {
        Environment e;
        e.scheduler = realTime ? static_cast<Scheduler*>(&timers) : &manual;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.printers = &printers;
        e.gameApiUrl = gameApiUrl;
        e.realtimeLobbyUrl = realtimeUrl;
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
        root->provide<ClaimLucky12ViewModel>();
        root->provide<Lucky12ResultViewModel>();
        root->provide<PrintingL12Controller>();
        root->provide<UsbL12PrintViewModel>();
        root->provide<Lucky12Controller>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        window->show();
        page = new Page;
        auto* visit = new Scope;
        visit->provide<Lucky12Controller>();
        visit->attachTo(page);
        nav->push(new Route(Route::Kind::Page, page, "/lucky12"));
        controller = &lookup<Lucky12Controller>(page);
        appInstance<UsbL12PrintViewModel>().selectPrinter(QStringLiteral("TM-T20"));
    }

    ~Lucky12Stage() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        AudioController::resetForTesting();
    }

    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    Lucky12ResultViewModel& results() { return appInstance<Lucky12ResultViewModel>(); }
    PageContext context() const { return PageContext(page); }

    // Takes the game page down, as leaving the game does.
    void takePageDown() { nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard")); }

    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

} // namespace vg::test
