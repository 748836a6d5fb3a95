#include "app/my_app.h"
#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "games/common/ticket/available_printers_dialog.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
#include "platform/audio/audio_controller.h"
#include "platform/audio/fake_audio_backend.h"
#include "platform/printing/cups_printer_port.h"
#include "platform/settings_store.h"
#include "shell/dash_board_screen.h"
#include "shell/view_model/profile_view_model.h"
#include "shell/view_model/user_view_model.h"
#include "shell/widgets/confirmation_pop_up.h"
#include "support/cups_queue.h"
#include "support/stand_in_server.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"

#include <QDir>
#include <QJsonArray>
#include <QPushButton>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;

// A Lucky 12 visit from the lobby against the stand-in server, with ticks sent by hand.
class E2ELucky12Test : public QObject {
    Q_OBJECT
    StandInServer server;
    TimerScheduler scheduler;
    SystemClock clock;
    MemorySettingsStore settings;
    FakeAudioBackend audio;
    test::CupsQueue cups;
    std::unique_ptr<CupsPrinterPort> printers;
    MyApp* app = nullptr;

    Navigator* nav() const { return app->navigator(); }
    template <class T> T* topContent() const {
        return nav()->top() ? qobject_cast<T*>(nav()->top()->content()) : nullptr;
    }

    QJsonArray requestsTo(const QString& path) {
        QJsonArray out;
        for (const auto& r : server.requests())
            if (r.toObject().value("path").toString().startsWith(path))
                out.append(r);
        return out;
    }

    void tick(int seconds, int status) {
        server.control("POST", "/control/lucky12/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }

    void screenshot(const QString& name) {
        QDir().mkpath(QStringLiteral(VG_BINARY_DIR "/screenshots/lucky12"));
        QCoreApplication::processEvents();
        app->grab().save(QStringLiteral(VG_BINARY_DIR "/screenshots/lucky12/%1.png").arg(name));
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", true}});
        QVERIFY2(cups.start(), qPrintable(cups.error()));
        QVERIFY(cups.addQueue("L12"));
        printers = std::make_unique<CupsPrinterPort>();
        Environment e;
        e.scheduler = &scheduler;
        e.clock = &clock;
        e.settings = &settings;
        e.audio = &audio;
        e.printers = printers.get();
        e.gameApiUrl = server.mainUrl();
        e.realtimeLobbyUrl = server.realtimeLobbyUrl();
        installEnvironment(e);
        AudioController::resetForTesting();
    }

    void cleanupTestCase() {
        delete app;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aRoundFromTheLobby() {
        const QString deviceId = test::runTask(UserViewModel::getDeviceId());
        settings.setValue("token", "1");
        server.loginElsewhere("demo", deviceId);
        app = new MyApp;
        app->resize(1920, 1080);
        app->show();
        QVERIFY(QTest::qWaitForWindowExposed(app));

        QVERIFY(test::spinUntil([&] {
            auto* d = topContent<DashBoardScreen>();
            return d && d->deviceId() && appInstance<ProfileViewModel>().userName() == "demo";
        }));
        QTest::mouseClick(topContent<DashBoardScreen>()->tileWidget(0), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return topContent<LuckyCard12>() != nullptr; }));
        auto* page = topContent<LuckyCard12>();
        // The loading screen gives way to the board once the first result load succeeds.
        QVERIFY(test::spinUntil([&] { return page->controller() && !page->showsLoadingScreen(); }));
        Lucky12Controller* c = page->controller();
        // The stamp: the moment the page was opened, 24-hour clock with the marker.
        QVERIFY(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (AM|PM)$")
                    .match(page->openedAtText())
                    .hasMatch());
        QVERIFY(c != &appInstance<Lucky12Controller>()); // the visit's own
        QVERIFY(test::spinUntil([&] { return c->socket() && c->socket()->connected(); }));

        // 2 s after the start the scan offers the printers found; the operator picks the queue.
        QVERIFY(test::spinUntil([&] { return topContent<AvailablePrintersDialog>() != nullptr; }, 8000));
        emit topContent<AvailablePrintersDialog>()->printerTicked("L12");
        QVERIFY(test::spinUntil([&] { return topContent<LuckyCard12>() == page; }));
        QCOMPARE(appInstance<UsbL12PrintViewModel>().selectedPrinter().value().deviceName, QString("L12"));

        tick(60, 1);
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == 60 && c->timerStatus() == 1; }));
        QVERIFY(page->betButton()->shaded());
        const double before = appInstance<ProfileViewModel>().balance().toDouble();
        QTest::mouseClick(page->board(), Qt::LeftButton, {}, page->board()->ribbonRect(0).center().toPoint());
        QCOMPARE(c->cardBets().size(), 1);
        QCOMPARE(appInstance<ProfileViewModel>().balance().toDouble(), before - c->chipValue());
        QVERIFY(!page->betButton()->shaded());
        QCOMPARE(page->board()->ribbonPicture(0), QString("assets/lucky_12/blue_ribbon.png"));
        screenshot("page_betting_1920x1080");

        // Sent with the Bet button; a second tap within 1 s sends nothing more.
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil(
            [&] { return requestsTo("/api/lucky12/bet").size() == 1 && c->cardBets().isEmpty(); }));
        QTest::qWait(100);
        QCOMPARE(requestsTo("/api/lucky12/bet").size(), 1);
        // The ticket's bytes reach the printer's device through CUPS, ending with the cut.
        QVERIFY(test::spinUntil([&] { return cups.received("L12").contains("\x1dV"); }, 15000));
        QVERIFY(cups.received("L12").contains("demo"));
        const int wonCard = c->cards().at(0).id;
        server.control("POST", "/control/lucky12/next-result", QJsonObject{{"win_number", wonCard}});

        // The draw: the wheels start at (2, 10), the result is fetched at (2, 8).
        tick(10, 2);
        QVERIFY(test::spinUntil([&] { return c->sliderTime(); }));
        screenshot("page_draw_1920x1080");
        const int loads = requestsTo("/api/lucky12/result").size();
        tick(8, 2);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/lucky12/result").size() > loads; }));
        QVERIFY(test::spinUntil([&] { return !c->sliderTime(); }, 8000)); // 4 s after the answer
        screenshot("page_result_1920x1080");
        // The wheels were stopped at the drawn card's rank and suit.
        auto& results = appInstance<Lucky12ResultViewModel>();
        QVERIFY(test::spinUntil(
            [&] {
                return !results.results().isEmpty() &&
                       results.results().first().winNumber.toInteger() == wonCard;
            },
            8000));
        const auto& newest = appInstance<Lucky12ResultViewModel>().results().first();
        QCOMPARE(newest.winNumber.toInteger(), qint64(wonCard));
        QCOMPARE(qint64(c->cardIndex()), newest.cardIndex.toInteger());
        QCOMPARE(qint64(c->colorIndex()), newest.colorIndex.toInteger());

        // The next betting phase claims the win, and the balance read afterwards holds it.
        const double beforeClaim = appInstance<ProfileViewModel>().balance().toDouble();
        server.clearRequests();
        tick(120, 1);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/claim_winning").size() == 1; }));
        QVERIFY(test::spinUntil(
            [&] { return appInstance<ProfileViewModel>().balance().toDouble() > beforeClaim; }, 10000));

        // Leaving with "Yes" posts "0" once and opens a new lobby over the page.
        server.clearRequests();
        // The win notice takes every key while it is up; it closes itself after 2 s.
        QVERIFY(test::spinUntil([&] {
            auto* notice = app->findChild<QWidget*>("winPopUp", Qt::FindDirectChildrenOnly);
            return !notice || notice->isHidden();
        }, 5000));
        QTest::keyClick(page, Qt::Key_Escape);
        auto* dialog = topContent<ConfirmationPopUp>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/logout").size() == 1; }));
        QCOMPARE(requestsTo("/api/logout")[0].toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"status\":\"0\"}"));
        QVERIFY(!c->socket());
    }
};

QTEST_MAIN(E2ELucky12Test)
#include "test_e2e_lucky12.moc"
