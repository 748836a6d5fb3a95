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
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"
#include "helper/network/network_api_services.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/printing/capture_printer_port.h"
#include "platform/settings_store.h"
#include "shell/model/points.h"
#include "shell/utils.h"
#include "shell/view_model/logout_view_model.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace vg::test {

// A window with Lucky 16's app-wide view models and its game page on top, as the route opens
// it, the receipt printer "POS-58" chosen, and the PDF copies going to a folder of the test's.
struct Lucky16Stage {
    ManualScheduler manual;
    // 14:58:30: with 100 s left the draw is at 03:00 PM.
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 58, 30))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    CapturePrinterPort printers{{QStringLiteral("POS-58")}};
    QTemporaryDir downloads;
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    Page* page = nullptr;

    explicit Lucky16Stage(QString apiUrl = QStringLiteral("http://127.0.0.1:1"), bool choosePrinter = true) {
        Environment e;
        e.scheduler = &manual;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.printers = &printers;
        e.gameApiUrl = apiUrl;
        e.lucky16ApiUrl = apiUrl;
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
        if (choosePrinter)
            appInstance<UsbL16PrintViewModel>().selectPrinter(QStringLiteral("POS-58"));
        profile().setUserName(QStringLiteral("TERM-0016"));
        profile().setBalance(Points::integer(1000));
        controller().setData(100, 1);
    }

    ~Lucky16Stage() {
        if (!spinUntil([] { return NetworkApiServices::requestsInFlight() == 0; }, 5000))
            qWarning("a request was still under way when the stage closed");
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

    Lucky16Controller& controller() { return appInstance<Lucky16Controller>(); }
    PrintingL16Controller& printing() { return appInstance<PrintingL16Controller>(); }
    ProfileViewModel& profile() { return appInstance<ProfileViewModel>(); }
    Lucky16BetViewModel& bet() { return *controller().betViewModel(); }
    PageContext context() const { return PageContext(page); }
    QString downloadsFolder() const { return env().downloadsFolder; }

    // Places `amount` on each card id, as taps on the board do.
    void place(const QList<QPair<int, int>>& bets) {
        for (const auto& [id, amount] : bets)
            controller().luckyAddBet(id, amount, id - 1, context());
    }
    // Runs what the hand-overs have left for the event loop's next turn.
    void settle() {
        QCoreApplication::processEvents();
        manual.advance(Millis(0));
        QCoreApplication::processEvents();
    }

    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

inline QJsonObject ticketAnswer(const QString& ticketId = QStringLiteral("583")) {
    return QJsonObject{{"success", true},
                       {"message", "Bet placed"},
                       {"period_no", 812},
                       {"ticket_id", ticketId},
                       {"ticket_time", "2024-05-01T14:58:31.000Z"}};
}

} // namespace vg::test
