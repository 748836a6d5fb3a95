#pragma once

#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"
#include "games/lucky_card_16/view_model/lucky16_bet_view_model.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"
#include "helper/network/network_api_services.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/printing/capture_printer_port.h"
#include "platform/settings_store.h"
#include "shell/utils.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace vg::test {

// A window with the app-wide view models Lucky 16 looks up and one page at "/lucky16" that
// plays on the registry's controller, as the route opens it. Time is virtual and the clock
// reads 14:58:30 (with 100 s left the draw is at 03:00 PM); the session's user id is "1"; the
// receipt printer "POS-58" is attached and the PDF copies go to a folder of the test's.
struct Lucky16Window {
    ManualScheduler manual;
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 58, 30))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    CapturePrinterPort printers{{QStringLiteral("POS-58")}};
    QTemporaryDir downloads;
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    Page* page = nullptr;

    // `apiUrl` serves both the Lucky 16 requests and the profile read.
    explicit Lucky16Window(QString apiUrl, QString realtimeUrl = {}) {
        Environment e;
        e.scheduler = &manual;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.printers = &printers;
        e.gameApiUrl = apiUrl;
        e.lucky16ApiUrl = apiUrl;
        e.realtimeLucky16Url = realtimeUrl;
        e.downloadsFolder = downloads.path() + QStringLiteral("/Downloads");
        installEnvironment(e);
        AudioController::resetForTesting();
        settings.setValue("token", "1");
        settings.setValue("device_id", "dev-16");

        window = std::make_unique<QWidget>();
        window->resize(1280, 720);
        updateScreenMetrics(1280, 720);
        root = new Scope(window.get());
        root->provide<UserViewModel>();
        root->provide<ProfileViewModel>();
        root->provide<LogoutViewModel>();
        root->provide<Lucky16Controller>();
        root->provide<Lucky16ResultViewModel>();
        root->provide<PrintingL16Controller>();
        root->provide<UsbL16PrintViewModel>();
        root->provide<Lucky16BetViewModel>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        window->show();
        page = new Page;
        nav->push(new Route(Route::Kind::Page, page, QStringLiteral("/lucky16")));
    }

    ~Lucky16Window() {
        if (!spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }, 5000))
            qWarning("a request was still under way when the stage closed");
        // What the hand-overs and their notices left waiting runs out before the window goes.
        vg::test::advance(manual, std::chrono::milliseconds(10000));
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        Overlay::setDefaultHost(nullptr);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        AudioController::resetForTesting();
        installEnvironment({});
    }

    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    PageContext context() const { return PageContext(page); }

    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

} // namespace vg::test
