#pragma once

#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/controller/printing_l12_new_controller.h"
#include "games/lucky_card_new/view_model/claim_lucky12_new_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_bet_view_model.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/view_model/usb_l12_new_print_view_model.h"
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
#include <QWidget>

#include <memory>

namespace vg::test {

// A window with the app-wide view models Lucky Card New looks up (and Lucky 12's printer) and
// one game page whose visit has a controller of its own, as the lobby opens it.
struct LuckyNewStage {
    ManualScheduler manual;
    TimerScheduler timers;
    // 14:05:50: with 5 s left the next draw is at 02:06.
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 5, 50))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    CapturePrinterPort printers{{QStringLiteral("TM-T20"), QStringLiteral("L12-PRINTER")}};
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    Page* page = nullptr;
    LuckyCardNewController* controller = nullptr;

    // `realTime`: the network's own limits need real timers (requests against a server).
    // `choosePrinter`: this game's printer "TM-T20" is already chosen.
    explicit LuckyNewStage(QString gameApiUrl = QStringLiteral("http://127.0.0.1:1"), bool realTime = false,
                           bool choosePrinter = true, QString realtimeUrl = {}) {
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
        root->provide<ClaimLucky12NewViewModel>();
        root->provide<Lucky12NewResultViewModel>();
        root->provide<PrintingL12NewController>();
        root->provide<UsbL12NewPrintViewModel>();
        root->provide<UsbL12PrintViewModel>();
        root->provide<LuckyCardNewController>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        window->show();
        page = new Page;
        auto* visit = new Scope;
        visit->provide<LuckyCardNewController>();
        visit->attachTo(page);
        nav->push(new Route(Route::Kind::Page, page, "/luckyCardNew"));
        controller = &lookup<LuckyCardNewController>(page);
        if (choosePrinter)
            appInstance<UsbL12NewPrintViewModel>().selectPrinter(QStringLiteral("TM-T20"));
    }

    ~LuckyNewStage() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Scope::setRoot(nullptr);
        Overlay::setDefaultHost(nullptr);
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        AudioController::resetForTesting();
    }

    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    Lucky12NewResultViewModel& results() { return appInstance<Lucky12NewResultViewModel>(); }
    Lucky12NewBetViewModel& bet() { return *controller->betViewModel(); }
    PageContext context() const { return PageContext(page); }

    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

// The card bets as (game id, amount) pairs, in list order.
inline QList<QPair<int, int>> pairsOf(const QList<JsonMap>& bets) {
    QList<QPair<int, int>> out;
    for (const JsonMap& b : bets)
        out.append({int(b.value("game_id").json().toInteger()), int(b.value("amount").json().toInteger())});
    return out;
}

} // namespace vg::test
