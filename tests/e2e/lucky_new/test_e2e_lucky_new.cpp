#include "common/app_stage.h"
#include "games/lucky_card_new/controller/lucky_card_new_controller.h"
#include "games/lucky_card_new/view_model/lucky12_new_result_view_model.h"
#include "games/lucky_card_new/view_model/usb_l12_new_print_view_model.h"
#include "games/lucky_card_new/widgets/luck12_new_exit_pop_up.h"
#include "games/lucky_card_new/widgets/lucky_card_new.h"
#include "games/lucky_card_new/widgets/lucky_new_board_view.h"
#include "games/lucky_card_new/widgets/lucky_new_btn.h"
#include "games/lucky_card_new/widgets/lucky_new_random_picks.h"
#include "support/test_certificates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;

// A Lucky Card New visit from the lobby against the stand-in server reached over TLS (https and
// wss, its certificate from a test authority this process trusts), tickets printed through a
// private CUPS queue, ticks sent by hand.
class E2ELuckyNewTest : public QObject, test::AppRunStage {
    Q_OBJECT
    TestCertificates certificates;
    std::unique_ptr<TrustedAuthorities> trust;

public:
    E2ELuckyNewTest() : AppRunStage(QStringLiteral("lucky_new")) {}

private:
    static QJsonObject bodyOf(const QJsonValue& request) { return test::bodyOf(request); }

    void tick(int seconds, int status) {
        server.control("POST", "/control/luckycard/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
    }

    double balance() const { return appInstance<ProfileViewModel>().balance().toDouble(); }

    // Sends the board with the Bet control and waits for the ticket's bytes at the printer.
    // A tap within 1 s of the previous one is ignored by the page's guard; an optimised build
    // prints and repeats well inside that second, so the tap waits for the guard as an operator
    // would.
    void sendAndPrint(LuckyCardNew* page, int ticketsBefore) {
        LuckyCardNewController* c = page->controller();
        const int sent = requestsTo("/api/luckycard/bet").size();
        QVERIFY(test::spinUntil([&] { return !page->isSubmitting(); }));
        QTest::mouseClick(page->betButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil(
            [&] { return requestsTo("/api/luckycard/bet").size() == sent + 1 && c->cardBets().isEmpty(); }));
        QVERIFY(
            test::spinUntil([&] { return cups.received("LCN").count("\x1dV") == ticketsBefore + 1; }, 15000));
    }

private slots:
    void initTestCase() {
        QVERIFY2(certificates.make(), qPrintable(certificates.errorText()));
        trust = std::make_unique<TrustedAuthorities>(QList<QSslCertificate>{certificates.caCertificate()});
        QVERIFY(server.startWithTls(certificates.serverFiles()));
        QVERIFY(server.mainUrl().startsWith("https://"));
        QVERIFY(server.realtimeLobbyUrl().startsWith("wss://"));
        server.control("POST", "/control/luckycard/manual", QJsonObject{{"manual", true}});
        prepare("LCN");
    }

    void cleanupTestCase() { closeApp(); }

    void randomPicksThenRepeat() {
        QVERIFY(openLobby());
        auto* page = openGame<LuckyCardNew>(1);
        QVERIFY(page);
        QVERIFY(test::spinUntil([&] { return page->controller() && !page->showsLoadingView(); }));
        LuckyCardNewController* c = page->controller();
        QVERIFY(c != &appInstance<LuckyCardNewController>()); // the visit's own
        QVERIFY(test::spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QCOMPARE(c->chipValue(), 1);

        QVERIFY(pickPrinter("LCN", page));
        QCOMPARE(appInstance<UsbL12NewPrintViewModel>().selectedPrinter().value().deviceName, QString("LCN"));
        // The first load ends 4 s after its answer by opening the board and storing its rows;
        // betting closed before that would be reopened by it, as loads overlap.
        QVERIFY(test::spinUntil([&] { return !appInstance<Lucky12NewResultViewModel>().results().isEmpty(); }));

        // Round one: eight random cards with the first chip, sent and printed.
        tick(60, 1);
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == 60 && c->timerStatus() == 1; }));
        const double start = balance();
        auto* picks = page->randomPicks();
        QVERIFY(picks);
        QTest::mouseClick(picks, Qt::LeftButton, {}, picks->buttonRect(2).center().toPoint()); // "8"
        QCOMPARE(c->cardBets().size(), 8);
        QCOMPARE(c->totalPlay(), 8);
        QCOMPARE(balance(), start - 8);
        QList<int> picked;
        for (const JsonMap& bet : c->cardBets())
            picked << int(bet.value("game_id").json().toInteger());
        QCOMPARE(QSet<int>(picked.begin(), picked.end()).size(), 8);
        QVERIFY(page->repeatButton()->veiled()); // bets on the board
        screenshot("page_random_picks_1920x1080");

        sendAndPrint(page, 0);
        const QJsonObject sentBody = bodyOf(requestsTo("/api/luckycard/bet").last());
        QCOMPARE(sentBody.value("bets").toArray().size(), 8);
        const QByteArray ticket = cups.received("LCN");
        QVERIFY(ticket.contains("VORTA MIRUN GAME 12 CARDS LIVE"));
        QVERIFY(ticket.contains("demo"));
        for (int id : picked)
            QVERIFY2(ticket.contains(c->cards().at(c->tables().cardIds.indexOf(id)).label.toLatin1()),
                     qPrintable(QString::number(id)));
        // The repeat log keeps the ticket's single-card bets: REPEAT is offered again.
        QCOMPARE(c->repeatLog().size(), 8);
        QVERIFY(test::spinUntil([&] { return !page->repeatButton()->veiled(); }));

        // The draw: one of the picked cards wins.
        const int wonCard = picked.first();
        server.control("POST", "/control/luckycard/next-result", QJsonObject{{"win_number", wonCard}});
        tick(10, 1);
        QVERIFY(test::spinUntil([&] { return c->repeatLog().isEmpty() && c->bettingTime(); }));
        tick(10, 2);
        QVERIFY(test::spinUntil([&] { return c->sliderTime(); }));
        QVERIFY(test::spinUntil([&] { return audio.played.contains("assets/sound/musicOne.mp3"); }));
        screenshot("page_draw_1920x1080");
        const int loads = requestsTo("/api/luckycard/result").size();
        tick(8, 2);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/luckycard/result").size() > loads; }));
        // 4 s after the answer the board reopens, the list and the win are stored and the win
        // pop-up opens for 2 s: watched from here on so that a slow machine cannot miss it.
        bool popUpSeen = false;
        QVERIFY(test::spinUntil(
            [&] {
                auto* notice = app->findChild<QWidget*>("winPopUp");
                if (notice && notice->isVisible() && !popUpSeen) {
                    popUpSeen = true;
                    screenshot("page_win_pop_up_1920x1080");
                }
                return popUpSeen;
            },
            20000));
        auto& results = appInstance<Lucky12NewResultViewModel>();
        QVERIFY(!c->sliderTime());
        QVERIFY(!results.results().isEmpty());
        const auto& newest = results.results().first();
        QCOMPARE(newest.winNumber.toInteger(), qint64(wonCard));
        QCOMPARE(qint64(c->cardIndex()), newest.cardIndex.toInteger());
        QCOMPARE(qint64(c->colorIndex()), newest.colorIndex.toInteger());
        QVERIFY(results.winAmount() > 0);
        QVERIFY(test::spinUntil(
            [&] {
                auto* notice = app->findChild<QWidget*>("winPopUp");
                return !notice || notice->isHidden();
            },
            10000));

        // Round two: the claim; the previous round's log went at the close, so REPEAT has
        // nothing until this round's own bets have been sent.
        const double beforeClaim = balance();
        server.clearRequests();
        tick(120, 1);
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/luckycard/claim_winning").size() == 1; }));
        QCOMPARE(requestsTo("/api/claim_winning").size(), 0);
        QVERIFY(test::spinUntil([&] { return balance() > beforeClaim; }, 20000));
        tick(90, 1);
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == 90; }));
        QVERIFY(page->repeatButton()->veiled());

        const int position = 5;
        QTest::mouseClick(page->board(), Qt::LeftButton, {},
                          page->board()->ribbonRect(position).center().toPoint());
        QCOMPARE(c->cardBets().size(), 1);
        sendAndPrint(page, 1);
        QVERIFY(test::spinUntil([&] { return !page->repeatButton()->veiled(); }));
        const double beforeRepeat = balance();
        QTest::mouseClick(page->repeatButton(), Qt::LeftButton);
        QCOMPARE(c->cardBets().size(), 1);
        QCOMPARE(c->cardBets().first().value("game_id").json().toInteger(),
                 qint64(c->tables().cardIds[position]));
        QCOMPARE(balance(), beforeRepeat - 1);
        screenshot("page_repeat_1920x1080");
        sendAndPrint(page, 2);
        QCOMPARE(bodyOf(requestsTo("/api/luckycard/bet").last()).value("bets").toArray(),
                 (QJsonArray{QJsonObject{{"game_id", c->tables().cardIds[position]}, {"amount", 1}}}));

        // Leaving with "Yes" posts "0" once and opens a new lobby over the page.
        server.clearRequests();
        QTest::keyClick(page, Qt::Key_Escape);
        auto* dialog = topContent<Luck12NewExitPopUp>();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        QVERIFY(test::spinUntil([&] { return requestsTo("/api/logout").size() == 1; }));
        QCOMPARE(requestsTo("/api/logout")[0].toObject().value("body").toString(),
                 QString("{\"user_id\":\"1\",\"status\":\"0\"}"));
        QVERIFY(!c->socket());
    }
};

QTEST_MAIN(E2ELuckyNewTest)
#include "test_e2e_lucky_new.moc"
