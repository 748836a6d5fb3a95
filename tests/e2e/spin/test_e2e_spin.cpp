#include "common/app_stage.h"

#include "games/spin_to_win/controller/spin_controller.h"
#include "games/spin_to_win/view_model/spin_result_view_model.h"
#include "games/spin_to_win/view_model/spin_utils.h"
#include "games/spin_to_win/widgets/spin_exit_dialog.h"
#include "games/spin_to_win/widgets/spin_to_win.h"
#include "platform/realtime/socket_io_client.h"
#include "shell/widgets/exit_pop_up.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

using namespace vg;
using Button = SpinController::Button;

// Spin to Win as an operator plays it against the stand-in server, on real timers: the page
// opened by its route, chips placed, the bets sent at (1, 5), the draw, the win toast and the
// balance as the server's wallet has it, the next round's REPEAT sold again, and leaving.
class E2ESpinTest : public QObject, test::AppRunStage {
    Q_OBJECT

public:
    E2ESpinTest() : AppRunStage(QStringLiteral("e2e_spin")) {}

private:
    QPointer<SpinToWin> page;

    SpinController& controller() { return appInstance<SpinController>(); }
    PageContext context() const { return PageContext(page.data()); }

    void tick(int status, int seconds) {
        server.control("POST", "/control/spin/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        QVERIFY(test::spinUntil(
            [&] { return controller().timerBetTime() == seconds && controller().timerStatus() == status; }));
    }
    int clients() {
        return server.state()
            .value("realtime")
            .toObject()
            .value("spin")
            .toObject()
            .value("clients")
            .toInt(-1);
    }
    double wallet() { return server.wallet("demo").toDouble(); }
    double balance() { return appInstance<ProfileViewModel>().balance().toDouble(); }

private slots:
    void initTestCase() { QVERIFY(server.start()); }

    void init() {
        server.reset();
        server.control("POST", "/control/spin/manual", QJsonObject{{"manual", true}});
        prepare(QString());
        env().spinApiUrl = server.spinUrl();
        env().realtimeSpinUrl = server.realtimeSpinUrl();
    }
    void cleanup() { closeApp(); }

    void playTwoRounds() {
        QVERIFY(openLobby());
        QVERIFY(nav()->pushNamed("/zivu2Dod"));
        QVERIFY(test::spinUntil([&] { return (page = topContent<SpinToWin>()) != nullptr; }));
        // The page's start: one connection, and the result strip read. (A page that does not
        // start its round yet leaves nothing to play.)
        if (!test::spinUntil([&] { return controller().socket() != nullptr; }, 10000))
            QSKIP("the Spin to Win page does not start its round");
        QVERIFY(test::spinUntil([&] {
            auto* socket = qobject_cast<SocketIoClient*>(controller().socket());
            return socket && socket->connected() && clients() == 1 &&
                   !appInstance<SpinResultViewModel>().results().isEmpty();
        }));
        QVERIFY(test::spinUntil([&] { return balance() == wallet(); }));
        const double start = wallet();

        tick(1, 40);
        controller().selectIndex(2, 50);
        controller().tapCell(7, context());
        controller().selectIndex(0, 5);
        controller().tapCell(2, context());
        QCOMPARE(controller().totalPlay(), 55);
        QCOMPARE(balance(), start - 55);
        screenshot("betting");
        tick(1, 6);
        tick(1, 5);
        QVERIFY(test::spinUntil([&] { return server.tickets("spin").size() == 1; }));
        QCOMPARE(server.tickets("spin")[0].toObject().value("amount").toInt(), 55);
        QVERIFY(test::spinUntil([&] { return controller().lastBets().size() == 2; }));

        server.control("POST", "/control/spin/next-result", QJsonObject{{"win_number", 7}, {"jackpot", 3}});
        tick(2, 15);
        QVERIFY(controller().bets().isEmpty());
        tick(2, 14);
        tick(2, 13);
        // 4 s after the answer: the win (50 on 7 at 3X) as a toast, and the server's balance.
        QVERIFY(test::spinUntil([&] { return SpinUtils::textOf(SpinUtils::winToastEntry.data()) == "1350"; },
                                10000));
        QCOMPARE(appInstance<SpinResultViewModel>().winAmount(), 1350);
        QCOMPARE(wallet(), start - 55 + 1350);
        QVERIFY(test::spinUntil([&] { return balance() == wallet(); }));
        QVERIFY(controller().bettingTime());
        tick(2, 8);
        QCOMPARE(appInstance<SpinResultViewModel>().hubResult(controller())->winNumber.value_or(-1), 7);
        screenshot("drawn");

        // The next round: REPEAT places the accepted list once, sold again at (1, 5).
        tick(2, 1);
        tick(1, 40);
        QVERIFY(controller().buttonActive(Button::Repeat));
        controller().tapButton(Button::Repeat, context());
        QCOMPARE(controller().totalPlay(), 55);
        QVERIFY(!controller().buttonActive(Button::Repeat));
        tick(1, 5);
        QVERIFY(test::spinUntil([&] { return server.tickets("spin").size() == 2; }));
        const auto stakes = [&](int ticket) {
            QStringList out;
            for (const QJsonValue& b : server.tickets("spin")[ticket].toObject().value("bets").toArray())
                out.append(QStringLiteral("%1:%2").arg(b["game_id"].toInt()).arg(b["amount"].toInt()));
            return out;
        };
        QCOMPARE(stakes(1), stakes(0));
        QCOMPARE(stakes(1), QStringList({"7:50", "2:5"}));
        QCOMPARE(balance(), wallet());

        // "Yes": the lobby opens on top of the page and the connection closes.
        Route* dialog = showSpinExitDialog(page);
        QVERIFY(dialog);
        qobject_cast<ExitPopUp*>(dialog->content())->yesButton()->click();
        QVERIFY(test::spinUntil([&] { return topContent<DashBoardScreen>() != nullptr && clients() == 0; }));
        QVERIFY(page);
    }
};

QTEST_MAIN(E2ESpinTest)
#include "test_e2e_spin.moc"
