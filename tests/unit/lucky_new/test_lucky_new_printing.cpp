/*
 * Accepted bets go straight to the printing controller here, without a server answering first, and
 * the tests look at what the stage's printer took or which toast came up. answer() and bets()
 * build the two inputs, printOne() hands them over and waits for the job, and decodeEscPos turns
 * its bytes into rows and commands. A ticket that is not printed shows as a toast, which is read
 * after the stage's manual clock has moved by kBetToastTime. The stage has to exist before the
 * app-wide controllers are used, since they act on its page and printers.
 */
#include "common/async_test.h"
#include "framework/async.h"
#include "games/common/ticket/available_printers_dialog.h"
#include "lucky_new_fixture.h"
#include "unit/printing/esc_pos_decoder.h"

#include <QTest>

using namespace vg;
using vg::test::decodeEscPos;
using vg::test::LuckyNewStage;

namespace {

// The ticket id is text, because as a number 0045 would become 45. Period 812 comes back as the
// ticket's "Game ID" row.
QJsonObject answer(const char* ticketId = "0045") {
    QJsonObject a;
    a.insert("success", true);
    a.insert("message", "Bet placed");
    a.insert("period_no", 812);
    a.insert("ticket_id", ticketId);
    a.insert("ticket_time", "2024-03-05 17:04:09");
    return a;
}

QList<JsonMap> bets(const QList<QPair<int, int>>& pairs) {
    QList<JsonMap> out;
    for (const auto& [id, points] : pairs)
        out.append(JsonMap{{"game_id", id}, {"amount", points}});
    return out;
}

// Null while there is no top route or while it holds some other widget, so it can be polled until
// the dialog appears.
AvailablePrintersDialog* printerDialog(const LuckyNewStage& s) {
    Route* top = s.nav->top();
    return top ? qobject_cast<AvailablePrintersDialog*>(top->content()) : nullptr;
}

} // namespace

// Lucky Card New's tickets: its own printer choice, the ticket's rows and barcode, and the
// bets it prints.
class LuckyNewPrintingTest : public QObject {
    Q_OBJECT

    // Hands `sent` over as an accepted bet and yields the one job the printer took.
    QByteArray printOne(LuckyNewStage& s, const QList<JsonMap>& sent, const QJsonObject& a = answer()) {
        appInstance<PrintingL12NewController>().handleReceiptPrinting(a, sent, s.context());
        // The job may arrive after the call returns. If the count never reads exactly one, the
        // caller gets empty bytes.
        if (!test::spinUntil([&] { return s.printers.jobs("TM-T20").size() == 1; }))
            return {};
        return s.printers.jobs("TM-T20").first();
    }

private slots:
    void init() { updateScreenMetrics(1280, 720); }

    // Lucky 12's printer choice is its own: this game asks once for itself and sends nothing
    // to Lucky 12's printer meanwhile.
    void ownPrinterChoice() {
        LuckyNewStage s(QStringLiteral("http://127.0.0.1:1"), false, /*choosePrinter=*/false);
        appInstance<UsbL12PrintViewModel>().selectPrinter(QStringLiteral("L12-PRINTER"));
        auto& printer = appInstance<UsbL12NewPrintViewModel>();
        QVERIFY(!printer.selectedPrinter());

        s.controller->setData(5, 1);
        appInstance<PrintingL12NewController>().handleReceiptPrinting(answer(), bets({{9, 10}}), s.context());
        // The notice waits for the bet's own message to end, so the toast is read after that time
        // has passed.
        test::advance(s.manual, NotPrintedNotice::kBetToastTime);
        QCOMPARE(LuckyNewStage::toastText(), QString("Ticket not printed: no printer has been chosen"));
        QCOMPARE(s.printers.jobCount(), 0);
        // The accepted bets stay accepted: they are the ticket's, the board is empty.
        QCOMPARE(vg::test::pairsOf(s.controller->printBets()), (QList<QPair<int, int>>{{9, 10}}));
        QVERIFY(s.controller->cardBets().isEmpty());

        // The scan is not awaited, so that the test can go on to move the clock while it runs.
        detach(printer.scan(s.context()));
        test::advance(s.manual, std::chrono::milliseconds(2000), std::chrono::milliseconds(100));
        QVERIFY(test::spinUntil([&] { return printerDialog(s) != nullptr; }));
        QCOMPARE(printer.devices().size(), 2);
    }

    // Bets fill the rows from left to right, two to a row, so five bets need three rows and the
    // last right half stays empty. The total is 10 + 2 + 5 + 20 + 7 = 44.
    void fiveBetsPrintThreeRows() {
        LuckyNewStage s;
        s.controller->setData(5, 1);
        appInstance<ProfileViewModel>().setUserName("TERM-0007");
        const auto d = decodeEscPos(printOne(s, bets({{9, 10}, {1, 2}, {6, 5}, {12, 20}, {3, 7}})));
        QCOMPARE(d.commands.first(), QStringLiteral("code table 16"));
        QCOMPARE(d.texts(0), QStringList{"VORTA MIRUN GAME 12 CARDS LIVE"});
        QCOMPARE(d.texts(2), (QStringList{"Game Name", "MIRUN JOKER"}));
        QCOMPARE(d.texts(3), (QStringList{"Terminal ID", "TERM-0007"}));
        QCOMPARE(d.texts(4), (QStringList{"Game ID", "812"}));
        // The draw time is not the answer's ticket_time, which is 17:04:09.
        QCOMPARE(d.texts(6), (QStringList{"Draw Time", "02:06"}));
        QCOMPARE(d.texts(7), (QStringList{"Total Points", "44"}));
        // Bet rows are counted from the heading, so the rows above it can change without moving
        // them. The first pair stands two lines below.
        const int header = d.lineStarting("Items");
        QCOMPARE(d.texts(header), (QStringList{"Items", "Point", "Items", "Point"}));
        QCOMPARE(d.texts(header + 2), (QStringList{"J-H", "10", "K-H", "2"}));
        QCOMPARE(d.texts(header + 3), (QStringList{"Q-S", "5", "J-C", "20"}));
        QCOMPARE(d.texts(header + 4), (QStringList{"K-D", "7", "", ""}));
        // The dashes follow the third row directly, which shows that there is no fourth.
        QCOMPARE(d.texts(header + 5), QStringList{QString(32, '-')});
    }

    void barcodeKeepsLeadingZeros_data() {
        QTest::addColumn<QString>("ticketId");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("text with zeros") << "0045" << "barcode 4 0045 align 1";
        QTest::newRow("plain digits") << "7001" << "barcode 4 7001 align 1";
    }
    void barcodeKeepsLeadingZeros() {
        QFETCH(QString, ticketId);
        QFETCH(QString, barcode);
        LuckyNewStage s;
        // The temporary byte array lives until the end of the statement, so the pointer stays
        // valid while answer() reads it.
        const auto d = decodeEscPos(printOne(s, bets({{1, 10}}), answer(ticketId.toLatin1().constData())));
        QVERIFY2(d.commands.contains(barcode), qPrintable(d.commands.join(", ")));
        QCOMPARE(d.texts(5), (QStringList{"Ticket ID", ticketId}));
    }

    // An accepted ticket that cannot be made says why; its bets stay accepted.
    void unprintableTicketIsReported_data() {
        QTest::addColumn<QString>("ticketId");
        QTest::addColumn<bool>("jobFails");
        QTest::addColumn<QString>("toast");
        QTest::newRow("ticket id not digits")
            << "12A" << false << "Ticket not printed: the ticket id \"12A\" is not made of digits";
        QTest::newRow("job fails") << "0045" << true << "Ticket not printed: out of paper";
    }
    void unprintableTicketIsReported() {
        QFETCH(QString, ticketId);
        QFETCH(bool, jobFails);
        QFETCH(QString, toast);
        LuckyNewStage s;
        if (jobFails)
            s.printers.failJobs(QStringLiteral("out of paper"));
        appInstance<PrintingL12NewController>().handleReceiptPrinting(answer(ticketId.toLatin1().constData()),
                                                                      bets({{1, 10}}), s.context());
        test::advance(s.manual, NotPrintedNotice::kBetToastTime);
        QCOMPARE(LuckyNewStage::toastText(), toast);
        // A job that fails is not counted, so both cases end with zero.
        QCOMPARE(s.printers.jobCount(), 0);
        QCOMPARE(s.controller->printBets().size(), 1);
    }
};

// The class has Q_OBJECT in a source file, so moc's output is included after it.
QTEST_MAIN(LuckyNewPrintingTest)
#include "test_lucky_new_printing.moc"
