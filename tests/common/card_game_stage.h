#pragma once

#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "helper/network/json_map.h"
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
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace vg::test {

// A window with the app-wide view models a twelve-card game looks up and one game page whose
// visit has a controller of its own, as the lobby opens it. `Game` names what differs:
//   using Controller, Results;           the visit's controller and the app-wide result list
//   static const char* route;            the page's route name
//   static QStringList printers();       the receipt printers the capture port lists
//   static void provideAppWide(Scope&);  the game's app-wide view models (besides the shell's)
//   static void choosePrinter();         picks the game's receipt printer for the run
template <class Game> struct CardGameStage {
    using Controller = typename Game::Controller;

    ManualScheduler manual;
    TimerScheduler timers;
    // 14:05:50: with 5 s left the next draw is at 02:06.
    FixedClock clock{QDateTime(QDate(2024, 5, 1), QTime(14, 5, 50))};
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    CapturePrinterPort printers{Game::printers()};
    std::unique_ptr<QWidget> window;
    Scope* root = nullptr;
    Navigator* nav = nullptr;
    Page* page = nullptr;
    Controller* controller = nullptr;

    // `realTime`: the network's own limits need real timers (requests against a server).
    // `choosePrinter`: the game's receipt printer is already chosen, so accepted bets print.
    explicit CardGameStage(QString gameApiUrl = QStringLiteral("http://127.0.0.1:1"), bool realTime = false,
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
        Game::provideAppWide(*root);
        root->provide<Controller>();
        Scope::setRoot(root);
        Overlay::setDefaultHost(window.get());
        nav = new Navigator(window.get());
        nav->resize(window->size());
        window->show();
        page = new Page;
        auto* visit = new Scope;
        visit->provide<Controller>();
        visit->attachTo(page);
        nav->push(new Route(Route::Kind::Page, page, QString::fromLatin1(Game::route)));
        controller = &lookup<Controller>(page);
        if (choosePrinter)
            Game::choosePrinter();
    }

    ~CardGameStage() {
        // A request still unanswered (a post to the closed port not yet refused on a busy
        // machine) would leave its task suspended for good.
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
    typename Game::Results& results() { return appInstance<typename Game::Results>(); }
    auto& bet() { return *controller->betViewModel(); }
    PageContext context() const { return PageContext(page); }

    // Takes the game page down, as leaving the game does.
    void takePageDown() { nav->removeAllAndPush(new Route(Route::Kind::Page, new Page, "/dashboard")); }

    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
};

// The end of a tick's frame, one millisecond on: the frame's sounds have played, the claim
// (`claim` spies on its view model) has started if `claims`, the result load if
// `fetchesResult`; then both run to their ends against the closed port.
template <class Game>
void checkEndOfFrame(CardGameStage<Game>& s, QSignalSpy& claim, const QStringList& sounds, bool claims,
                     bool fetchesResult) {
    using std::chrono::milliseconds;
    advance(s.manual, milliseconds(1), milliseconds(1));
    QCOMPARE(s.audio.played, sounds);
    QCOMPARE(claim.count() > 0, claims);
    QCOMPARE(!s.results().canShowDialogue(), fetchesResult);
    QCOMPARE(s.controller->resultShowTime(), fetchesResult);

    QVERIFY(spinUntil([&] { return !claims || claim.count() >= 2; }));
    QVERIFY(
        spinUntil([&] { return !fetchesResult || CardGameStage<Game>::toastText() == "An error occurred"; }));
    advance(s.manual, std::chrono::seconds(40), std::chrono::seconds(1));
}

// The card bets as (game id, amount) pairs, in list order.
inline QList<QPair<int, int>> pairsOf(const QList<JsonMap>& bets) {
    QList<QPair<int, int>> out;
    for (const JsonMap& b : bets)
        out.append({int(b.value("game_id").json().toInteger()), int(b.value("amount").json().toInteger())});
    return out;
}

// Makes this terminal (its device id, returned) the one holding user "demo"'s session on the
// server, so profile reads find the session in order.
template <class Server> QString holdSessionOnThisTerminal(Server& server) {
    const QString deviceId = runTask(UserViewModel::getDeviceId());
    server.control("POST", "/control/login-elsewhere",
                   QJsonObject{{"username", "demo"}, {"device_id", deviceId}});
    return deviceId;
}

// A stage against `server` (real-time events included) whose session this terminal holds, its
// device id stored in `deviceId`, with a balance of 1250.
template <class Game, class Server>
std::unique_ptr<CardGameStage<Game>> stageOn(Server& server, bool realTime, QString& deviceId) {
    auto s =
        std::make_unique<CardGameStage<Game>>(server.mainUrl(), realTime, true, server.realtimeLobbyUrl());
    deviceId = holdSessionOnThisTerminal(server);
    s->profile().setBalance(Points::integer(1250));
    return s;
}

// One draw of a result answer's "result_16" list: winning card 9, card index 2, colour index 3,
// multiplier 1.
inline const QString kDrawRow =
    "{\"id\":1,\"period_no\":5,\"win_number\":9,\"card_index\":2,\"color_index\":3,"
    "\"jackpot\":1,\"status\":1,\"time\":\"2024-05-01 14:00:00\"}";

// The pop-up announcing a win, while it is shown.
inline QWidget* winPopUp(QWidget* window) {
    QWidget* w = window->findChild<QWidget*>("winPopUp");
    return w && !w->isHidden() ? w : nullptr;
}

} // namespace vg::test
