#include "common/app_stage.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/view_model/tc_utils.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"
#include "games/triple_chance/view_model/usb_print_triple_c_view_model.h"
#include "games/triple_chance/widgets/triple_chance.h"
#include "games/triple_chance/widgets/triple_chance_grids.h"
#include "games/triple_chance/widgets/triple_chance_panels.h"
#include "games/triple_chance/widgets/triple_chance_wheels.h"
#include "shell/widgets/exit_pop_up.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace vg;

// A Triple Chance visit from the lobby against the stand-in server, a bet on each wheel sent,
// printed and won, with ticks sent by hand.
class E2ETripleChanceTest : public QObject, test::AppRunStage {
    Q_OBJECT

public:
    E2ETripleChanceTest() : AppRunStage(QStringLiteral("triple_chance")) {}

private:
    void tick(TripleChanceController* c, int seconds, int status) {
        server.control("POST", "/control/triplechance/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == seconds && c->timerStatus() == status; }));
    }

    double balance() const { return appInstance<ProfileViewModel>().balance().toDouble(); }
    double serverWallet() {
        const QJsonValue w = server.wallet("demo");
        return w.isString() ? w.toString().toDouble() : w.toDouble();
    }

    static void tap(QWidget* w, const QRectF& r) {
        QTest::mouseClick(w, Qt::LeftButton, {}, r.center().toPoint());
    }

    // The text of each cell of each printed line: a cell's text follows its style commands
    // (the last one FS '.') and runs to the next command.
    static QList<QStringList> printedCells(const QByteArray& ticket) {
        QList<QStringList> lines;
        for (const QByteArray& raw : ticket.split('\n')) {
            QStringList cells;
            const QList<QByteArray> parts = raw.split('\x1c');
            for (qsizetype i = 1; i < parts.size(); ++i)
                if (parts[i].startsWith('.'))
                    cells << QString::fromLatin1(parts[i].mid(1).split('\x1b').first());
            lines << cells;
        }
        return lines;
    }

    // The numbers of the ticket's bet rows, between the rules under the "Items" head, each
    // followed by its points.
    static QStringList printedNumbers(const QByteArray& ticket, QStringList* points) {
        const QList<QStringList> lines = printedCells(ticket);
        const auto isRule = [](const QStringList& cells) {
            return cells.size() == 1 && !cells[0].isEmpty() && cells[0].count('-') == cells[0].size();
        };
        qsizetype i = 0;
        while (i < lines.size() && !(lines[i].size() == 6 && lines[i][0].startsWith("Item")))
            ++i;
        while (i < lines.size() && !isRule(lines[i]))
            ++i;
        QStringList numbers;
        for (++i; i < lines.size() && !isRule(lines[i]); ++i)
            for (qsizetype k = 0; k + 1 < lines[i].size(); k += 2) {
                numbers << lines[i][k];
                *points << lines[i][k + 1];
            }
        return numbers;
    }

private slots:
    void initTestCase() {
        QVERIFY(server.start());
        server.control("POST", "/control/triplechance/manual", QJsonObject{{"manual", true}});
        prepare("TC");
    }

    void cleanupTestCase() { closeApp(); }

    void aWinningRoundFromTheLobby() {
        QVERIFY(openLobby());
        auto* page = openGame<TripleChance>(2);
        QVERIFY(page);
        QVERIFY(test::spinUntil([&] { return page->controller() && !page->showsLoadingView(); }));
        TripleChanceController* c = page->controller();
        QVERIFY(c != &appInstance<TripleChanceController>()); // the visit's own
        const QPointer<TripleChanceController> visit(c);
        QVERIFY(test::spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QVERIFY(pickPrinter("TC", page));
        QCOMPARE(appInstance<UsbPrintTripleCViewModel>().selectedPrinter().value().name, QString("TC"));
        // The first load ends 4 s after its answer by storing its rows; a draw begun before that
        // would have its rows overwritten by it.
        auto& results = appInstance<TripleChanceResultViewModel>();
        QVERIFY(test::spinUntil([&] { return !results.results().isEmpty() && balance() > 0; }));

        tick(c, 60, 1);
        const double start = balance();
        QCOMPARE(start, serverWallet());
        const int chip = c->chipAmount();
        QVERIFY(chip > 0);
        // One digit, two digits, and three digits from the block of three hundreds.
        tap(page->singleGrid(), page->singleGrid()->cellRect(7));
        tap(page->doubleGrid(), page->doubleGrid()->cellRect(47));
        const qsizetype block = c->blockLabels().indexOf("300");
        QVERIFY(block >= 0);
        tap(page->tripleGrid(), page->tripleGrid()->blockButtonRect(int(block)));
        QVERIFY(test::spinUntil([&] { return c->blockIndex() == block; }));
        tap(page->tripleGrid(), page->tripleGrid()->cellRect(47));
        QCOMPARE(c->betList().size(), 3);
        QCOMPARE(c->singleTotal(), chip);
        QCOMPARE(c->doubleTotal(), chip);
        QCOMPARE(c->tripleTotal(), chip);
        QCOMPARE(balance(), start - 3 * chip);
        screenshot("page_betting_1920x1080");

        // BET: the ticket is accepted, printed and held by the stand-in.
        QVERIFY(test::spinUntil([&] { return !page->betButton()->veiled(); }));
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil(
            [&] { return requestsTo("/api/triple_chance/bet").size() == 1 && c->betList().isEmpty(); }, 10000));
        QVERIFY(test::spinUntil([&] { return cups.received("TC").contains("\x1dV"); }, 15000));
        const QByteArray printed = cups.received("TC");
        QVERIFY(printed.contains("demo"));
        QStringList points;
        QCOMPARE(printedNumbers(printed, &points), QStringList({"7", "47", "347"}));
        QCOMPARE(points, QStringList(3, QString::number(chip)));
        const QJsonArray sold = server.tickets("triplechance");
        QCOMPARE(sold.size(), 1);
        const QJsonObject ticket = sold.first().toObject();
        QVERIFY(printed.contains(ticket.value("ticket_id").toVariant().toString().toLatin1()));
        QJsonArray stored = ticket.value("bets").toArray();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored[0].toObject().value("game_id"), QJsonValue(7));
        QCOMPARE(stored[1].toObject().value("game_id"), QJsonValue("47"));
        QCOMPARE(stored[2].toObject().value("game_id"), QJsonValue("347"));
        for (int w = 0; w < 3; ++w)
            QCOMPARE(stored[w].toObject().value("wheel_no").toInt(), w + 1);
        QCOMPARE(serverWallet(), start - 3 * chip);

        // The draw of 347 wins all three.
        server.control("POST", "/control/triplechance/next-result", QJsonObject{{"win_number", 347}, {"jackpot", 1}});
        tick(c, 10, 1);
        tick(c, 10, 2);
        QVERIFY(test::spinUntil([&] { return c->sliderTime() && c->wheelsTurning(); }));
        screenshot("page_draw_1920x1080");
        const int loads = requestsTo("/api/triple_chance/result").size();
        tick(c, 8, 2);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/triple_chance/result").size() > loads; }));
        QVERIFY(test::spinUntil([&] { return !c->wheelsTurning(); }, 15000));
        QCOMPARE(c->wheel1Index(), 7);
        QCOMPARE(c->wheel2Index(), 4);
        QCOMPARE(c->wheel3Index(), 3);
        QPointer<triple_chance::WinNoticeEntry> notice;
        QVERIFY(test::spinUntil(
            [&] {
                notice = app->findChild<triple_chance::WinNoticeEntry*>();
                return notice && notice->isVisible();
            },
            20000));
        // A hit pays the stake 10, 100 and 1000 times over on wheels 1, 2 and 3.
        QCOMPARE(notice->notice().rowTexts(),
                 QStringList({"SINGLE  : " + QString::number(chip * 10), "DOUBLE  : " + QString::number(chip * 100),
                              "TRIPLE  : " + QString::number(chip * 1000)}));
        screenshot("page_win_notice_1920x1080");

        // The next betting phase claims it; the balance read afterwards is the server's wallet.
        const double beforeClaim = serverWallet();
        server.clearRequests();
        tick(c, 120, 1);
        tick(c, 110, 1);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/triplechance/claim_winning").size() == 1; }));
        QVERIFY(test::spinUntil([&] { return serverWallet() == beforeClaim + chip * 1110; }, 10000));
        tick(c, 2, 1);
        QVERIFY(test::spinUntil([&] { return balance() == serverWallet(); }, 10000));

        // Leaving with "Yes" opens a new lobby over the page.
        QVERIFY(test::spinUntil([&] { return !notice || notice->isHidden(); }, 15000));
        server.clearRequests();
        QTest::keyClick(page, Qt::Key_Escape);
        auto* dialog = topContent<ExitPopUp>();
        QVERIFY(dialog);
        dialog->yesButton()->click();
        QVERIFY(test::spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        // The page's leaving and its teardown each post the status; both say "0".
        QVERIFY(test::spinUntil([&] { return !requestsTo("/api/logout").isEmpty(); }));
        for (const QJsonValue& r : requestsTo("/api/logout"))
            QCOMPARE(r.toObject().value("body").toString(), QString("{\"user_id\":\"1\",\"status\":\"0\"}"));
        QVERIFY(!visit || !visit->socket()); // the connection went with the visit
    }
};

QTEST_MAIN(E2ETripleChanceTest)
#include "test_e2e_triple_chance.moc"
