/*
 * Prints Triple Chance tickets into a capturing port and checks the bytes, once against a golden
 * file and otherwise decoded back into lines, cells and commands. A `Stage` supplies the
 * controller, the page context, the port and a manual clock; `prepare` fixes the draw time and the
 * terminal name. The bets go into the controller and the server's answer goes to the app-wide
 * ticket printer, which joins the two into one job. A ticket that cannot be made leaves no job and
 * shows a toast with the reason.
 */
#include "common/async_test.h"
#include "common/card_game_stage.h"
#include "esc_pos_decoder.h"

#include "framework/async.h"
#include "games/common/ticket/available_printers_dialog.h"
#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/ticket/tc_ticket.h"
#include "games/triple_chance/ticket/tc_ticket_printer.h"
#include "games/triple_chance/view_model/triple_chance_result_view_model.h"

#include <QCheckBox>
#include <QFile>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::decodeEscPos;

namespace vg::test {

// Triple Chance with its own receipt printer, "POS-58", chosen unless a test says otherwise.
struct TcTicketGame {
    using Controller = TripleChanceController;
    using Results = TripleChanceResultViewModel;
    static constexpr const char* route = "/tripleChance";
    static QStringList printers() { return {"POS-58"}; }
    // The ticket printer has to be app-wide because the tests and `choosePrinter` fetch it with
    // `appInstance`, and the choice lives in that one object.
    static void provideAppWide(Scope& root) {
        root.provide<TripleChanceResultViewModel>();
        root.provide<TcTicketPrinter>();
    }
    // The name must be one that `printers()` lists, or tickets are refused as having no attached
    // printer.
    static void choosePrinter() { appInstance<TcTicketPrinter>().selectPrinter("POS-58"); }
};

} // namespace vg::test

namespace {

using Stage = vg::test::CardGameStage<vg::test::TcTicketGame>;

// Built from the source directory given at compile time, so the test finds the file from any
// working directory.
const QString kGolden = QStringLiteral(VG_SOURCE_DIR "/tests/unit/printing/golden/tc_ticket.bin");
// One full line of normal-width characters; the ticket draws it between its sections.
const QString kRule(32, '-');

QJsonObject answer(const QJsonValue& ticketId = "0583",
                   const QJsonValue& ticketTime = "2024-05-01T14:04:09+05:30") {
    // The time is 14:04 with its own offset, and the decoded ticket is expected to show 02:04 PM,
    // the clock time as written here.
    return {{"status", 200},
            {"message", "Bet placed"},
            {"period_no", 812},
            {"ticket_id", ticketId},
            {"ticket_time", ticketTime}};
}

// A single, a double and two triples, one of them placed inside a block.
QList<JsonMap> fourBets() {
    // The ids "07" and "007" are different bets from 7, so their leading zeros must reach the
    // paper. The points add up to 10 + 5 + 2 + 20 = 37.
    return {JsonMap{{"game_id", 7}, {"amount", 10}, {"wheel_no", 1}},
            JsonMap{{"game_id", "07"}, {"amount", 5}, {"wheel_no", 2}},
            JsonMap{{"game_id", "007"}, {"amount", 2}, {"wheel_no", 3}},
            JsonMap{{"game_id", "123"}, {"amount", 20}, {"wheel_no", 3}, {"cat_id", "100"}}};
}

// "ID=AMOUNT" entries, an ID on wheel 1 an integer, the others texts as written.
QList<JsonMap> betsOf(const QStringList& entries) {
    QList<JsonMap> out;
    for (const QString& e : entries) {
        // For "09=5" the id is "09" and the amount 5; the wheel is the id's length, here 2. An
        // amount that does not parse becomes 0.
        const QString id = e.section('=', 0, 0);
        const int amount = e.section('=', 1).toInt();
        out.append(id.size() == 1 ? JsonMap{{"game_id", id.toInt()}, {"amount", amount}, {"wheel_no", 1}}
                                  : JsonMap{{"game_id", id}, {"amount", amount}, {"wheel_no", id.size()}});
    }
    return out;
}

// The bytes the chosen printer took for one ticket of `bets`, as the hand-over leaves them.
QByteArray printOne(Stage& s, const QList<JsonMap>& bets, const QJsonObject& a = answer()) {
    // Clears the bets of an earlier call first, so a test may print more than once on one stage.
    s.controller->clearBetPrinting();
    s.controller->setBetPrinting(bets);
    vg::test::runTask(appInstance<TcTicketPrinter>().createAndPrintTicket(a, s.context()));
    const auto jobs = s.printers.jobs("POS-58");
    // The last job is this call's only if the ticket went through. After an earlier success a
    // failed call would return the older bytes, so an empty result means that "POS-58" has taken
    // nothing on this stage yet.
    return jobs.isEmpty() ? QByteArray() : jobs.last();
}

// A printer that takes a second of scheduler time for each job, so tickets overlap.
class SlowPort final : public PrinterPort {
public:
    QList<QByteArray> jobs;
    QCoro::Task<QStringList> listPrinters() override { co_return QStringList{"POS-58"}; }
    // The job is recorded after the sleep, when it is done. `bytes` is taken by value so that the
    // coroutine keeps its own copy while suspended.
    QCoro::Task<> sendRaw(QString, QByteArray bytes) override {
        co_await env().scheduler->sleep(1s);
        jobs.append(bytes);
    }
};

void prepare(Stage& s) {
    // 5 s after 14:05:50 is 14:05:55, which the ticket gives as the full minute 02:06 PM. A test
    // that wants another draw time calls `setData` again.
    s.controller->setData(5, 1); // 14:05:50 with 5 s left: the draw is at 02:06 PM
    // The profile's user name is what the ticket prints as "Terminal".
    s.profile().setUserName("TERM-0007");
}

} // namespace

class TestTcTicket : public QObject {
    Q_OBJECT
private slots:
    void knownTicketMatchesItsGoldenFile() {
        Stage s;
        prepare(s);
        const QByteArray bytes = printOne(s, fourBets());
        // Writing and comparing happen in one run, so a run with the variable set compares the
        // file with itself; it shows nothing about the layout until someone has looked at the new
        // file.
        if (qEnvironmentVariableIsSet("VG_WRITE_GOLDEN")) {
            // The inner scope closes this file, which flushes it, before it is opened again for
            // reading.
            QFile f(kGolden);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QFile f(kGolden);
        QVERIFY2(f.open(QIODevice::ReadOnly),
                 "golden ticket missing: run once with VG_WRITE_GOLDEN=1 and review it");
        QCOMPARE(bytes, f.readAll());
    }

    void knownTicketDecoded() {
        Stage s;
        prepare(s);
        const auto d = decodeEscPos(printOne(s, fourBets()));
        // The code table has to be selected before any text, since it decides how bytes above 0x7F
        // are printed. Table 16 is Windows-1252 in ESC/POS.
        QCOMPARE(d.commands.first(), QStringLiteral("code table 16"));

        // `texts` gives the cells of one printed line. Align 1 is centred and size 0 is normal
        // width and height.
        QCOMPARE(d.texts(0), QStringList{"For Amusement Only"});
        QVERIFY(d.line(0)[0].bold && d.line(0)[0].align == 1 && d.line(0)[0].size == 0);
        QCOMPARE(d.texts(1), QStringList{"VORTA MIRUN GAME"});
        // double width and height (GS ! 0x11): sixteen letters fill the line
        QVERIFY(d.line(1)[0].bold && d.line(1)[0].align == 1);
        QCOMPARE(d.line(1)[0].size, 0x11);
        QCOMPARE(d.line(1)[0].position, 0);
        QCOMPARE(d.texts(2), QStringList{kRule});
        QCOMPARE(d.line(2)[0].size, 0);

        // A label and its " :" have 12 characters, a value 18: the longer ones go on below.
        const QList<QStringList> labelRows{{"Game Name :", "Duzoze Dozide Vuv"},
                                           {"Terminal :", "TERM-0007"},
                                           {"Game ID :", "812"},
                                           {"Ticket ID :", "0583"},
                                           {"Draw Time :", "02:06 PM"},
                                           {"Ticket Time ", "01-05-2024 02:04 P"},
                                           {":", "M"},
                                           {"Total Points", "37"},
                                           {":", ""}};
        // Seven labels take nine lines, 3 to 11, because two of them wrap. "Ticket Time :" has 13
        // characters and leaves its colon for the next line; "01-05-2024 02:04 PM" has 19 and
        // leaves the "M".
        for (int i = 0; i < labelRows.size(); ++i) {
            QCOMPARE(d.texts(3 + i), labelRows[i]);
            const auto row = d.line(3 + i);
            QCOMPARE(row[0].position, 0);
            // The value column starts at the same position in every row, also where its text is
            // wrapped or empty.
            QCOMPARE(row[1].position, 154);
            QVERIFY(!row[0].bold && !row[1].bold && row[0].align == 0 && row[0].size == 0);
        }
        QCOMPARE(d.texts(12), QStringList{kRule});

        // Six columns of four characters: "Items" and "Point" carry their last letter below.
        QCOMPARE(d.texts(13), (QStringList{"Item", "Poin", "Item", "Poin", "Item", "Poin"}));
        QCOMPARE(d.texts(14), (QStringList{"s", "t", "s", "t", "s", "t"}));
        QCOMPARE(d.texts(15), QStringList{kRule});
        // three bets a row, each id as stored
        QCOMPARE(d.texts(16), (QStringList{"7", "10", "07", "5", "007", "2"}));
        // The fourth bet stands alone in its row. The four cells without a bet are still sent, as
        // empty texts.
        QCOMPARE(d.texts(17), (QStringList{"123", "20", "", "", "", ""}));
        for (const auto& p : d.line(16) + d.line(13))
            QVERIFY(!p.bold && p.align == 1);
        QCOMPARE(d.texts(18), QStringList{kRule});

        // the barcode of the id's digits, one line fed, the closing line, then the cut
        QCOMPARE(d.commands.mid(1),
                 (QStringList{"hri 2", "height 100", "barcode 4 0583 align 1", "feed 1", "cut 48"}));
        QCOMPARE(d.texts(19), QStringList{"**Ticket not for sale**"});
        QVERIFY(!d.line(19)[0].bold && d.line(19)[0].align == 1 && d.line(19)[0].size == 0);
        // Twenty printed lines, 0 to 19, and the five line feeds that move the paper on before the
        // cut.
        QCOMPARE(d.lineFeeds, 20 + 5);
    }

    // n bets make ceil(n / 3) rows of three; a missing bet leaves its two cells empty.
    void betRows_data() {
        QTest::addColumn<QStringList>("bets");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("total");
        // A ticket without bets is still printed: total 0, and the rule under the header is
        // followed directly by the closing one.
        QTest::newRow("none") << QStringList{} << QList<QStringList>{} << "0";
        QTest::newRow("one single") << QStringList{"4=10"} << QList<QStringList>{{"4", "10", "", "", "", ""}}
                                    << "10";
        QTest::newRow("a double and a triple")
            << QStringList{"09=5", "123=2"} << QList<QStringList>{{"09", "5", "123", "2", "", ""}} << "7";
        // "0", "00" and "000" are three bets on three wheels; treating them as numbers would make
        // them one.
        QTest::newRow("three fill a row") << QStringList{"0=1", "00=2", "000=3"}
                                          << QList<QStringList>{{"0", "1", "00", "2", "000", "3"}} << "6";
        QTest::newRow("four break after three")
            << QStringList{"1=1", "22=2", "333=3", "444=4"}
            << QList<QStringList>{{"1", "1", "22", "2", "333", "3"}, {"444", "4", "", "", "", ""}} << "10";
    }
    void betRows() {
        QFETCH(QStringList, bets);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, total);
        Stage s;
        prepare(s);
        const auto d = decodeEscPos(printOne(s, betsOf(bets)));
        // Lines are looked up by their beginning, and cell 1 of that line is the value.
        QCOMPARE(d.texts(d.lineStarting("Total Points"))[1], total);
        const int first = d.lineStarting("Item") + 3; // the header's two lines and its rule
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(d.texts(first + i), rows[i]);
        // The rule right after the last row shows that no empty row was added, as a wrong rounding
        // would do when the bets fill their rows exactly.
        QCOMPARE(d.texts(first + int(rows.size())), QStringList{kRule});
    }

    // Server texts are printed in CP1252: what the table lacks and every control character
    // (which would move the head or start a command) become "?".
    void textOutsideTheCodeTable_data() {
        QTest::addColumn<QString>("terminal");
        QTest::addColumn<QJsonValue>("round");
        QTest::addColumn<QByteArray>("terminalBytes");
        QTest::addColumn<QByteArray>("roundBytes");
        // The table has ë as 0xEB, ó as 0xF3 and the euro sign as 0x80, but neither Ł nor ź. The
        // expected literal is split after \xf3 because the "d" that follows would otherwise be
        // read as part of the hex escape.
        QTest::newRow("letters of the table and beyond")
            << QStringLiteral("Zo\u00eb \u0141\u00f3d\u017a \u20ac") << QJsonValue(812)
            << QByteArray("Zo\xeb ?\xf3"
                          "d? \x80")
            << QByteArray("812");
        // The terminal name holds ESC @ (reset) and GS V 0 (cut). Replacing just the control byte
        // is enough: the rest then prints as plain letters.
        QTest::newRow("control characters") << QStringLiteral("T\x1b@\x1dV0\n1") << QJsonValue("8\t1\r2")
                                            << QByteArray("T?@?V0?1") << QByteArray("8?1?2");
    }
    void textOutsideTheCodeTable() {
        QFETCH(QString, terminal);
        QFETCH(QJsonValue, round);
        QFETCH(QByteArray, terminalBytes);
        QFETCH(QByteArray, roundBytes);
        Stage s;
        prepare(s);
        s.profile().setUserName(terminal);
        QJsonObject a = answer();
        a["period_no"] = round;
        const auto d = decodeEscPos(printOne(s, fourBets(), a)); // throws on a stray command
        QCOMPARE(d.line(d.lineStarting("Terminal :"))[1].text, terminalBytes);
        QCOMPARE(d.line(d.lineStarting("Game ID :"))[1].text, roundBytes);
        // The one cut is the ticket's own, not the one hidden in the terminal name.
        QCOMPARE(d.commands.filter("cut").size(), 1);
        // Replaced characters do not make the ticket fail, so there is no toast.
        QCOMPARE(Stage::toastText(), QString());
    }

    void aTicketThatCannotBePrintedIsReported_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("jobFailure");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QList<JsonMap>>("bets");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no printer chosen")
            << false << "" << answer() << fourBets() << "Ticket not printed: no printer has been chosen";
        QTest::newRow("the job fails")
            << true << "printer \"POS-58\" stopped: Out of paper" << answer() << fourBets()
            << "Ticket not printed: printer \"POS-58\" stopped: Out of paper";
        // An empty id is refused like one with a letter, since the barcode is made from the id's
        // digits.
        QTest::newRow("empty ticket id") << true << "" << answer("") << fourBets()
                                         << "Ticket not printed: the ticket id \"\" is not made of digits";
        QTest::newRow("ticket id with a letter")
            << true << "" << answer("58a3") << fourBets()
            << "Ticket not printed: the ticket id \"58a3\" is not made of digits";
        QTest::newRow("ticket time that is no time")
            << true << "" << answer("0583", "soon") << fourBets()
            << "Ticket not printed: the ticket time \"soon\" is not a date and time";
        QTest::newRow("points that are no whole number")
            << true << "" << answer() << QList<JsonMap>{JsonMap{{"game_id", 4}, {"amount", 1.5}}}
            << "Ticket not printed: a bet's points are not a whole number";
        // A text is refused even if it reads as a number: points are not converted, as the total
        // is summed from them.
        QTest::newRow("points as text")
            << true << "" << answer() << QList<JsonMap>{JsonMap{{"game_id", 4}, {"amount", "10"}}}
            << "Ticket not printed: a bet's points are not a whole number";
        QTest::newRow("a bet without its number")
            << true << "" << answer() << QList<JsonMap>{JsonMap{{"amount", 10}, {"wheel_no", 1}}}
            << "Ticket not printed: a bet has no number";
    }
    void aTicketThatCannotBePrintedIsReported() {
        QFETCH(bool, choose);
        QFETCH(QString, jobFailure);
        QFETCH(QJsonObject, answer);
        QFETCH(QList<JsonMap>, bets);
        QFETCH(QString, toast);
        // The last argument decides whether the stage chooses "POS-58" beforehand.
        Stage s(QStringLiteral("http://127.0.0.1:1"), false, choose);
        prepare(s);
        if (!jobFailure.isEmpty())
            s.printers.failJobs(jobFailure);
        // The returned bytes are not needed: the port's job count and the toast tell the outcome.
        printOne(s, bets, answer);
        QCOMPARE(s.printers.jobCount(), 0);
        QCOMPARE(Stage::toastText(), toast);
        QCOMPARE(s.controller->printBets(), bets); // the bets stay the ticket's
    }

    void aPageTakenDownPrintsNothingAndSaysSo() {
        Stage s;
        prepare(s);
        s.controller->setBetPrinting(fourBets());
        // The context is taken while the page is still up, as a bet on its way would hold it.
        // Bets, answer and printer are all in order, so the closed page is the only reason left
        // for the refusal.
        const PageContext page = s.context();
        s.takePageDown();
        vg::test::runTask(appInstance<TcTicketPrinter>().createAndPrintTicket(answer(), page));
        QCOMPARE(s.printers.jobCount(), 0);
        QCOMPARE(Stage::toastText(),
                 QStringLiteral("Ticket not printed: the game page was closed before the ticket was made"));
    }

    // A second accepted bet replaces `printBets` and the countdown moves on while the first
    // ticket is still on its way: each ticket keeps the bets and draw time of its own moment.
    void overlappingTicketsEachPrintTheirOwnBets() {
        Stage s;
        prepare(s);
        SlowPort slow;
        // The port is swapped in the live environment and put back below, because `slow` is
        // destroyed before the stage that declared the environment's own port.
        env().printers = &slow;
        auto& printer = appInstance<TcTicketPrinter>();
        s.controller->setBetPrinting(betsOf({"4=10"}));
        detach(printer.createAndPrintTicket(answer("101"), s.context()));
        // The first ticket is still waiting in the port here. 65 s after 14:05:50 is 14:06:55, so
        // a ticket made from now on shows 02:07 PM, while the first must keep 02:06 PM.
        s.controller->setData(65, 1);
        s.controller->clearBetPrinting();
        s.controller->setBetPrinting(betsOf({"09=5", "123=2"}));
        detach(printer.createAndPrintTicket(answer("102"), s.context()));
        // Two seconds are enough for both one-second jobs even if they run one after the other.
        vg::test::advance(s.manual, 2s);
        env().printers = &s.printers;
        QCOMPARE(slow.jobs.size(), 2);
        // The port records jobs as they finish, so index 0 is the ticket that was started first.
        const auto first = decodeEscPos(slow.jobs[0]);
        const auto second = decodeEscPos(slow.jobs[1]);
        QCOMPARE(first.texts(first.lineStarting("Item") + 3), (QStringList{"4", "10", "", "", "", ""}));
        QCOMPARE(first.texts(first.lineStarting("Draw Time :"))[1], QStringLiteral("02:06 PM"));
        QCOMPARE(first.commands.filter("barcode"), QStringList{"barcode 4 101 align 1"});
        QCOMPARE(second.texts(second.lineStarting("Item") + 3), (QStringList{"09", "5", "123", "2", "", ""}));
        QCOMPARE(second.texts(second.lineStarting("Draw Time :"))[1], QStringLiteral("02:07 PM"));
        QCOMPARE(second.commands.filter("barcode"), QStringList{"barcode 4 102 align 1"});
    }

    // The scan asks through the shared dialog; the printer ticked there takes the tickets.
    void theScanChoosesTheTicketsPrinter() {
        Stage s(QStringLiteral("http://127.0.0.1:1"), false, /*choosePrinter=*/false);
        prepare(s);
        // The wanted printer is second in the list, so a choice that simply took the first one
        // would fail the test.
        s.printers.setPrinters(QStringList{"POS-58 A", "POS-58"});
        auto& printer = appInstance<TcTicketPrinter>();
        detach(printer.scan(s.context()));
        // Moves the clock by exactly the time a scan waits before it asks.
        vg::test::advance(s.manual, PrinterChoiceViewModel::kScanWait);
        auto* dialog = s.window->findChild<AvailablePrintersDialog*>();
        QVERIFY(dialog);
        const auto boxes = dialog->findChildren<QCheckBox*>("printerBox");
        QCOMPARE(boxes.size(), 2);
        boxes[1]->setChecked(true);
        QCOMPARE(printer.chosenPrinter(), std::optional<QString>("POS-58"));
        QVERIFY(!printOne(s, fourBets()).isEmpty());
        // The ticket went to the ticked printer alone; the other one took no job.
        QVERIFY(s.printers.jobs("POS-58 A").isEmpty());
    }
};

QTEST_MAIN(TestTcTicket)
#include "test_tc_ticket.moc"
