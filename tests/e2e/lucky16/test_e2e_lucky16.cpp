#include "common/app_stage.h"
#include "games/lucky_card_12/widgets/lucky12_btn.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/controller/printing_l16_controller.h"
#include "games/lucky_card_16/info/lucky16_info_d.h"
#include "games/lucky_card_16/info/lucky16_info_tabs.h"
#include "games/lucky_card_16/info/ticket_preview.h"
#include "games/lucky_card_16/view_model/lucky16_result_view_model.h"
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"
#include "games/lucky_card_16/widgets/joker_dialog.h"
#include "games/lucky_card_16/widgets/luck16_exit_pop_up.h"
#include "games/lucky_card_16/widgets/lucky16_btn.h"
#include "games/lucky_card_16/widgets/lucky16_panels.h"
#include "games/lucky_card_16/widgets/lucky_card_16.h"
#include "games/lucky_card_16/widgets/winner_claim_popup.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vg;

// A Lucky 16 visit after the login against the stand-in server's Lucky 16 API and real-time
// server, with ticks sent by hand: bets sold with PRINT, the ticket at the receipt printer and
// its PDF copy in the Downloads folder, the draw, and the ticket check that credits the win
// once.
class E2ELucky16Test : public QObject, test::AppRunStage {
    Q_OBJECT

public:
    E2ELucky16Test() : AppRunStage(QStringLiteral("lucky16")) {}

private:
    QTemporaryDir home;

    QString downloads() const { return home.filePath("Downloads"); }

    void tick(Lucky16Controller* c, int seconds, int status) {
        server.control("POST", "/control/lucky16/tick",
                       QJsonObject{{"timerBetTime", seconds}, {"timerStatus", status}});
        QVERIFY(test::spinUntil([&] { return c->timerBetTime() == seconds && c->timerStatus() == status; }));
    }

    double balance() const { return appInstance<ProfileViewModel>().balance().toDouble(); }
    double serverWallet() { return server.wallet("demo").toDouble(); }
    int realtimeClients() {
        return server.state()
            .value("realtime")
            .toObject()
            .value("lucky16")
            .toObject()
            .value("clients")
            .toInt();
    }

    static void tap(QWidget* w, const QRectF& r) {
        QTest::mouseClick(w, Qt::LeftButton, {}, r.center().toPoint());
    }

    // One sold ticket as the server, the printer and the PDF copy have it.
    struct Sale {
        QString ticketId;
        int round = 0;
        QByteArray printed; // this ticket's bytes at the printer
        QString pdfText;
    };

    // `trigger` sends the board's bets, which must be `bets` ({card, amount} in board order):
    // the server sells them, the board empties, the ticket reaches the printer and its PDF copy
    // the Downloads folder.
    Sale sell(LuckyCard16* page, const std::function<void()>& trigger, const QList<QPair<int, int>>& bets) {
        Sale sale;
        Lucky16Controller* c = page->controller();
        const qsizetype requests = requestsTo("/api/lucky16/bet").size();
        const qsizetype tickets = server.tickets("lucky16").size();
        const qsizetype printedBefore = cups.received("L16").size();
        const qsizetype pdfs = pdfsIn(downloads()).size();
        int total = 0;
        QJsonArray expected;
        for (const auto& [card, amount] : bets) {
            expected << QJsonObject{{"game_id", card}, {"amount", amount}};
            total += amount;
        }
        [&] { QCOMPARE(c->betList().size(), bets.size()); }();
        trigger();
        const auto check = [&] {
            QVERIFY(test::spinUntil(
                [&] {
                    return requestsTo("/api/lucky16/bet").size() == requests + 1 && c->betList().isEmpty();
                },
                10000));
            const QJsonObject body =
                QJsonDocument::fromJson(
                    requestsTo("/api/lucky16/bet").last().toObject().value("body").toString().toUtf8())
                    .object();
            QCOMPARE(body.value("user_id"), QJsonValue("1"));
            QCOMPARE(body.value("bets").toArray(), expected);
            QVERIFY(QRegularExpression("^\\d\\d:\\d\\d (AM|PM)$")
                        .match(body.value("draw_time ").toString())
                        .hasMatch());
            QCOMPARE(c->printedBets().size(), bets.size());

            const QJsonArray sold = server.tickets("lucky16");
            QCOMPARE(sold.size(), tickets + 1);
            const QJsonObject ticket = sold.last().toObject();
            QCOMPARE(ticket.value("bets").toArray(), expected);
            sale.ticketId = ticket.value("ticket_id").toString();
            sale.round = ticket.value("period_no").toInt();

            expectPrinted(sale, printedBefore, pdfs, ticket.value("ticket_time").toString(), total);
        };
        check();
        return sale;
    }

    // The next ticket at the printer after `printedBefore` bytes and the next PDF copy after
    // `pdfs` files, both of `sale`'s ticket with `total` points.
    void expectPrinted(Sale& sale, qsizetype printedBefore, qsizetype pdfs, const QString& ticketTime,
                       int total) {
        QVERIFY(test::spinUntil([&] { return cups.received("L16").mid(printedBefore).contains("\x1dV"); },
                                15000));
        sale.printed = cups.received("L16").mid(printedBefore);
        for (const QByteArray& text : {QByteArray("ZENTRIX 16 CARDS LIVE"), QByteArray("Lucky 16 Game"),
                                       QByteArray("demo"), sale.ticketId.toLatin1()})
            QVERIFY2(sale.printed.contains(text), text.constData());

        auto& printing = appInstance<PrintingL16Controller>();
        QVERIFY(test::spinUntil(
            [&] { return pdfsIn(downloads()).size() == pdfs + 1 && !printing.downloading(); }, 15000));
        const QString pdf = pdfsIn(downloads()).last();
        QVERIFY2(QRegularExpression("^\\d+\\.pdf$").match(pdf).hasMatch(), qPrintable(pdf));
        sale.pdfText = pdfText(downloads() + "/" + pdf);
        for (const QString& text :
             {QString("ZENTRIX 16 CARDS LIVE"), QString("Lucky 16 game"), sale.ticketId, ticketTime})
            QVERIFY2(sale.pdfText.contains(text), qPrintable(text + " not in:\n" + sale.pdfText));
        QVERIFY2(QRegularExpression(QString("Total Points\\s*:\\s*%1\\b").arg(total))
                     .match(sale.pdfText)
                     .hasMatch(),
                 qPrintable(sale.pdfText));
    }

    // Types the ticket id into the page's field and taps CHECK; the answer's pop-up opens over
    // the page, is of `kind`, and is closed again. Yields the pop-up's message.
    QString checkTicket(LuckyCard16* page, const QString& ticketId, WinnerClaimPopup::Kind kind) {
        QString message;
        [&] {
            const qsizetype checks = requestsTo("/api/lucky16/check-ticket").size();
            QLineEdit* field = page->ticketField();
            QCOMPARE(field->placeholderText(), QString("Enter your Ticket I'd"));
            field->setFocus();
            QTest::keyClicks(field, ticketId);
            QCOMPARE(field->text(), ticketId);
            QTest::mouseClick(page->checkButton(), Qt::LeftButton);
            QVERIFY(test::spinUntil(
                [&] { return requestsTo("/api/lucky16/check-ticket").size() == checks + 1; }));
            QVERIFY(test::spinUntil([&] { return topContent<WinnerClaimPopup>() != nullptr; }, 10000));
            QCOMPARE(topContent<WinnerClaimPopup>()->kind(), kind);
            message = topContent<WinnerClaimPopup>()->message();
            QVERIFY(test::spinUntil([&] { return field->text().isEmpty(); }));
            static const char* const kinds[] = {"no_win", "won", "claimed"};
            screenshot(QStringLiteral("page_check_%1_1920x1080").arg(kinds[int(kind)]));
            nav()->pop();
            QVERIFY(test::spinUntil([&] { return topContent<LuckyCard16>() == page; }));
        }();
        return message;
    }

    static QStringList pdfsIn(const QString& folder) {
        return QDir(folder).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    }

    static QString pdfText(const QString& file) {
        QProcess p;
        p.start("pdftotext", {"-layout", file, "-"});
        if (!p.waitForFinished(20000))
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void initTestCase() {
        QVERIFY(home.isValid());
        QVERIFY(server.start());
        server.control("POST", "/control/lucky16/manual", QJsonObject{{"manual", true}});
        prepare("L16");
        env().lucky16ApiUrl = server.lucky16Url();
        env().realtimeLucky16Url = server.realtimeLucky16Url();
        env().downloadsFolder = downloads(); // made by the first PDF copy
    }

    void cleanupTestCase() { closeApp(); }

    void aTicketSoldDrawnAndClaimed() {
        QVERIFY(openLobby());
        QVERIFY(nav()->pushNamed("/lucky16"));
        QVERIFY(test::spinUntil([&] { return topContent<LuckyCard16>() != nullptr; }));
        auto* page = topContent<LuckyCard16>();
        QVERIFY(test::spinUntil([&] { return page->controller() != nullptr; }));
        Lucky16Controller* c = page->controller();
        QCOMPARE(c, &appInstance<Lucky16Controller>()); // the registry's, for the run
        QVERIFY(test::spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QCOMPARE(realtimeClients(), 1);

        QVERIFY(pickPrinter("L16", page));
        QCOMPARE(appInstance<UsbL16PrintViewModel>().selectedPrinter().value().name, QString("L16"));
        auto& results = appInstance<Lucky16ResultViewModel>();
        QVERIFY(test::spinUntil([&] { return !results.results().isEmpty() && balance() > 0; }));

        // A round opens. Chip 10 on K-S and J-C, chip 5 on A-H (the last ticket row holds one bet).
        tick(c, 175, 1);
        tick(c, 100, 1);
        const double start = balance();
        QCOMPARE(start, serverWallet());
        tap(page->coinList(), page->coinList()->chipRect(1));
        QCOMPARE(c->chipAmount(), 10);
        tap(page->board(), page->board()->cardRect(5));
        tap(page->board(), page->board()->cardRect(15));
        tap(page->coinList(), page->coinList()->chipRect(0));
        tap(page->board(), page->board()->cardRect(0));
        QCOMPARE(c->totalBet(), qint64(25));
        QCOMPARE(balance(), start - 25);
        screenshot("page_betting_1920x1080");

        // PRINT sells them: the ticket at the printer, its PDF copy in the Downloads folder.
        QVERIFY(!page->button("PRINT")->shaded());
        const Sale won = sell(page, [&] { QTest::mouseClick(page->button("PRINT"), Qt::LeftButton); },
                              {{6, 10}, {16, 10}, {1, 5}});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(won.printed.contains("K-S") && won.printed.contains("J-C") && won.printed.contains("A-H"));
        QCOMPARE(c->totalBet(), qint64(0));
        QCOMPARE(serverWallet(), start - 25);
        screenshot("page_sold_1920x1080");

        // Enter sells the jack row (chip 5 on each of its four cards) on a ticket of its own.
        QVERIFY(test::spinUntil([&] { return !page->isBusy(); }));
        tap(page->board(), page->board()->rankRect(3));
        QCOMPARE(c->totalBet(), qint64(20));
        const Sale lost =
            sell(page, [&] { QTest::keyClick(page, Qt::Key_Return); }, {{13, 5}, {14, 5}, {15, 5}, {16, 5}});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(lost.printed.contains("J-H") && !lost.printed.contains("K-S"));
        QVERIFY(!lost.pdfText.contains(won.ticketId));
        QCOMPARE(serverWallet(), start - 45);
        QVERIFY(test::spinUntil([&] { return balance() == serverWallet(); }, 10000));

        // The draw: K-S with a 3x multiplier pays 10 x 14 x 3 on the first ticket.
        server.control("POST", "/control/lucky16/next-result",
                       QJsonObject{{"win_number", 6}, {"jackpot", 3}});
        tick(c, 10, 1);
        QVERIFY(c->bettingTime() && c->resultShowTime());
        tick(c, 10, 2);
        screenshot("page_draw_1920x1080");
        tick(c, 8, 2);
        QVERIFY(test::spinUntil(
            [&] {
                return !results.results().isEmpty() &&
                       results.results().first().periodNo.toInt() == won.round && !c->resultShowTime();
            },
            15000));
        QCOMPARE(results.results().first().cardIndex, QJsonValue(0));  // king
        QCOMPARE(results.results().first().colorIndex, QJsonValue(3)); // spades
        QVERIFY(test::spinUntil([&] { return topContent<JokerDialog>() != nullptr; }, 5000));
        screenshot("page_joker_1920x1080");
        QVERIFY(test::spinUntil([&] { return topContent<LuckyCard16>() == page; }, 5000));
        screenshot("page_result_1920x1080");

        // The ticket check on the page credits the win once; a lost ticket wins nothing.
        const double beforeClaim = serverWallet();
        checkTicket(page, won.ticketId, WinnerClaimPopup::Kind::Won);
        QCOMPARE(serverWallet(), beforeClaim + 420);
        QVERIFY(test::spinUntil([&] { return balance() == serverWallet(); }, 10000));
        // Checked again: already claimed, nothing more credited.
        QVERIFY(!checkTicket(page, won.ticketId, WinnerClaimPopup::Kind::Error).isEmpty());
        checkTicket(page, lost.ticketId, WinnerClaimPopup::Kind::NoWin);
        QCOMPARE(serverWallet(), beforeClaim + 420);
        QCOMPARE(balance(), serverWallet());

        // INFO: the history lists both tickets, newest first, and today's draws the drawn card.
        tick(c, 175, 1);
        tick(c, 100, 1);
        tap(page->board(), page->board()->cardRect(2)); // A-D, chip 5, on the next round's board
        QCOMPARE(c->totalBet(), qint64(5));
        const double withChip = balance();
        QTest::mouseClick(page->button("INFO"), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return topContent<Lucky16InfoD>() != nullptr; }));
        auto* info = topContent<Lucky16InfoD>();
        auto* history = qobject_cast<lucky16::GameHistory*>(info->currentTab());
        QVERIFY(history);
        QVERIFY(test::spinUntil([&] { return history->table()->rowTexts().size() == 2; }));
        QCOMPARE(history->table()->rowTexts().at(0).mid(0, 4),
                 QStringList({"1", QString::number(lost.round), "20", "0"}));
        QCOMPARE(history->table()->rowTexts().at(1).mid(0, 4),
                 QStringList({"2", QString::number(won.round), "25", "420"}));
        screenshot("info_history_1920x1080");
        info->selectTab(2);
        auto* today = qobject_cast<lucky16::TodayResultHistory*>(info->currentTab());
        QVERIFY(today);
        QVERIFY(test::spinUntil([&] { return !today->table()->rowTexts().isEmpty(); }));
        QCOMPARE(today->table()->rowTexts().first().at(1), QString::number(won.round));
        QVERIFY2(today->table()->rowTexts().first().join(' ').contains("assets/card_icons/SPADE_K.png"),
                 qPrintable(today->table()->rowTexts().first().join(' ')));
        screenshot("info_today_1920x1080");

        // The first ticket's preview prints it again, its own bets, and leaves the board alone.
        info->selectTab(1);
        history = qobject_cast<lucky16::GameHistory*>(info->currentTab());
        QVERIFY(history);
        QVERIFY(test::spinUntil([&] { return history->printIcon(1) != nullptr; }));
        QTest::mouseClick(history->printIcon(1), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return topContent<lucky16::TicketPreview>() != nullptr; }));
        auto* preview = topContent<lucky16::TicketPreview>();
        QCOMPARE(preview->rowValue("Ticket ID"), won.ticketId);
        QCOMPARE(preview->rowValue("Total Points"), QString("25"));
        screenshot("info_preview_1920x1080");
        const qsizetype sales = requestsTo("/api/lucky16/bet").size();
        Sale again;
        again.ticketId = won.ticketId;
        const qsizetype printedBefore = cups.received("L16").size();
        const qsizetype pdfs = pdfsIn(downloads()).size();
        QTest::mouseClick(preview->printButton(), Qt::LeftButton);
        expectPrinted(again, printedBefore, pdfs,
                      server.tickets("lucky16").first().toObject().value("ticket_time").toString(), 25);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(again.printed.contains("K-S") && again.printed.contains("A-H") &&
                !again.printed.contains("A-D"));
        QCOMPARE(requestsTo("/api/lucky16/bet").size(), sales);
        QCOMPARE(c->totalBet(), qint64(5));
        QCOMPARE(c->betList().size(), 1);
        QCOMPARE(balance(), withChip);
        QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return topContent<Lucky16InfoD>() == info; }));
        QTest::mouseClick(info->closeButton(), Qt::LeftButton);
        QVERIFY(test::spinUntil([&] { return topContent<LuckyCard16>() == page; }));
        QTest::mouseClick(page->button("CLEAR"), Qt::LeftButton);
        QCOMPARE(c->totalBet(), qint64(0));
        QCOMPARE(balance(), serverWallet());

        // Backspace leaves the connection open; the next visit replaces it rather than adding one.
        QTest::keyClick(page, Qt::Key_Backspace);
        QVERIFY(test::spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        QCOMPARE(realtimeClients(), 1);
        QVERIFY(nav()->pushNamed("/lucky16"));
        QVERIFY(test::spinUntil([&] { return topContent<LuckyCard16>() != nullptr; }));
        page = topContent<LuckyCard16>();
        QVERIFY(test::spinUntil([&] { return c->socket() && c->socket()->connected(); }));
        QVERIFY(test::spinUntil([&] { return realtimeClients() == 1; }));
        tick(c, 175, 1);

        // Leaving with "Yes" closes the connection and opens the lobby in place of the page.
        QTest::keyClick(page, Qt::Key_Escape);
        QVERIFY(test::spinUntil([&] { return topContent<Luck16ExitPopUp>() != nullptr; }));
        topContent<Luck16ExitPopUp>()->yesButton()->click();
        QVERIFY(test::spinUntil([&] { return topContent<DashBoardScreen>() != nullptr; }));
        QVERIFY(test::spinUntil([&] { return realtimeClients() == 0; }));
        // The second visit's printer scan waits 2 s for printers: its task ends before the app.
        QTest::qWait(2500);
    }
};

QTEST_MAIN(E2ELucky16Test)
#include "test_e2e_lucky16.moc"
