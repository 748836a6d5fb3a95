#include "common/app_stage.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/view_model/lucky12_result_view_model.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
#include "games/lucky_card_12/widgets/lucky12_board_view.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_12/widgets/lucky_card_12.h"
#include "shell/widgets/confirmation_pop_up.h"

#include <QJsonArray>
#include <QPushButton>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;

// A Lucky 12 visit from the lobby against the stand-in server, with ticks sent by hand.
class E2ELucky12Test : public QObject, test::AppRunStage {
    Q_OBJECT

public:
    E2ELucky12Test() : AppRunStage(QStringLiteral("lucky12")) {}

private:
    void tick(int seconds, int status) {
        server.control("POST", "/control/lucky12/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        server.control("POST", "/control/lucky12/manual", QJsonObject{{"manual", true}});
        prepare("L12");
    }

    void cleanupTestCase() { closeApp(); }

    void aRoundFromTheLobby() {
        QVERIFY(openLobby());
        auto* page = openGame<LuckyCard12>(0);
        QVERIFY(page);
        // The loading screen gives way to the board once the first result load succeeds.
        QVERIFY(test::spinUntil([&] { return page->controller() && !page->showsLoadingScreen(); }));
        Lucky12Controller* c = page->controller();
        // The stamp: the moment the page was opened, 24-hour clock with the marker.
        QVERIFY(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (AM|PM)$")
                    .match(page->openedAtText())
                    .hasMatch());
        QVERIFY(c != &appInstance<Lucky12Controller>()); // the visit's own
        QVERIFY(test::spinUntil([&] { return c->socket() && c->socket()->connected(); }));

        QVERIFY(pickPrinter("L12", page));
        // The first load ends 4 s after its answer by opening the board and storing its rows;
        // a draw begun before that would see its draw look ended by it, as loads overlap.
        QVERIFY(test::spinUntil([&] { return !appInstance<Lucky12ResultViewModel>().results().isEmpty(); }));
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
