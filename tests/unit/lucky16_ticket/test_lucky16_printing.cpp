/*
 * Hands sale answers and bet lists to the Lucky 16 receipt code and checks what comes out: the
 * ESC/POS bytes sent to the stage's printers, the PDF copy in the Downloads folder, and the
 * toasts. The hand-over returns with work still pending, so a test calls settle() before it reads
 * jobs, files or final messages. Printer bytes are decoded into rows and commands, while the PDF
 * is read back with the external programs pdftotext, pdfinfo, pdfimages and pdftoppm, which must
 * be on the path. Each test builds its own stage, so boards and jobs are set up afresh.
 */
#include "lucky16_ticket_stage.h"
#include "unit/printing/esc_pos_decoder.h"

#include "games/common/ticket/available_printers_dialog.h"
#include "games/lucky_card_16/ticket/lucky16_ticket.h"
#include "games/lucky_card_16/ticket/lucky16_ticket_pdf.h"
#include "platform/barcode/code128.h"

#include <QCheckBox>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::decodeEscPos;
using vg::test::Lucky16Stage;
using vg::test::ticketAnswer;

namespace {

// The path points into the source tree, not the build tree, so a run with VG_WRITE_GOLDEN set
// changes the file under version control.
const QString kGolden = QStringLiteral(VG_SOURCE_DIR "/tests/unit/lucky16_ticket/golden/lucky16_ticket.bin");

// Three bets, so the last row holds one: A-H 10, K-S 5, J-C 20.
QList<JsonMap> threeBets() {
    return {JsonMap{{"game_id", 1}, {"amount", 10}}, JsonMap{{"game_id", 6}, {"amount", 5}},
            JsonMap{{"game_id", 16}, {"amount", 20}}};
}

// Gives the program's standard output, or a "<... failed: ...>" text when it does not start, runs
// longer than 30 s or exits with a code other than 0. The failure is returned as text so that the
// caller's comparison fails and shows the cause.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Sorted by name, which for millisecond names of equal length is also the order of their numbers.
// Tests rely on this when they take files[0] as the earlier copy.
QStringList pdfFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The non-empty lines of the PDF's text, their runs of blanks made one.
QStringList pdfLines(const QString& path) {
    QStringList out;
    for (QString line :
         run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
             .split(QLatin1Char('\n'))) {
        // simplified() also strips the form feed that pdftotext puts at the end of a page, so a
        // page break leaves no extra line behind.
        line = line.simplified();
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

} // namespace

class TestLucky16Printing : public QObject {
    Q_OBJECT
private slots:
    // Compares the whole ticket byte for byte, so a changed control code fails here even if the
    // decoded rows look the same. With VG_WRITE_GOLDEN set the file is written first and then read
    // back in the same run.
    void ticketMatchesItsGoldenFile() {
        Lucky16Stage s;
        const QByteArray bytes = printOne(s, ticketAnswer(), threeBets());
        if (qEnvironmentVariableIsSet("VG_WRITE_GOLDEN")) {
            QDir().mkpath(QFileInfo(kGolden).path());
            // This inner file object closes at the end of the block, which flushes the bytes
            // before the outer one opens the same path for reading.
            QFile f(kGolden);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QFile f(kGolden);
        QVERIFY2(f.open(QIODevice::ReadOnly),
                 "golden ticket missing: run once with VG_WRITE_GOLDEN=1 and review it");
        QCOMPARE(bytes, f.readAll());
    }

    // Walks the decoded ticket from top to bottom. Rows above the table are checked by fixed
    // index, rows of the table relative to its "Items" line.
    void ticketRowsInOrder() {
        Lucky16Stage s;
        const auto d = decodeEscPos(printOne(s, ticketAnswer(), threeBets()));
        QCOMPARE(d.commands.first(), QStringLiteral("code table 16"));
        QCOMPARE(d.texts(0), QStringList{"ZENTRIX 16 CARDS LIVE"});
        QVERIFY(d.line(0)[0].bold && d.line(0)[0].align == 1 && d.line(0)[0].size == 0);
        QCOMPARE(d.texts(1), QStringList{QString(32, '-')});
        QCOMPARE(d.texts(2), (QStringList{"Game Name", "Lucky 16 Game"}));
        QCOMPARE(d.texts(3), (QStringList{"Terminal ID", "TERM-0016"}));
        QCOMPARE(d.texts(4), (QStringList{"Game ID", "812"}));
        QCOMPARE(d.texts(5), (QStringList{"Ticket ID", "583"}));
        QCOMPARE(d.texts(6), (QStringList{"Draw Time", "03:00 PM"}));
        // 10 + 5 + 20 from threeBets(). The total is the sum of the bets handed over.
        QCOMPARE(d.texts(7), (QStringList{"Total Points", "35"}));
        // The clock time the text carries, not converted.
        QCOMPARE(d.texts(8), (QStringList{"Ticket Time", "01-05-2024 02:58 P"}));
        // The time text has 19 characters and its column takes 18, so the final "M" wraps to a row
        // of its own with an empty label. A shorter time format would remove this row and shift
        // what follows.
        QCOMPARE(d.texts(9), (QStringList{"", "M"}));
        // Found by its text because wrapped values above it change its row number.
        const int header = d.lineStarting("Items");
        QCOMPARE(d.texts(header - 1), QStringList{QString(32, '-')});
        QCOMPARE(d.texts(header), (QStringList{"Items", "Point", "Items", "Point"}));
        QCOMPARE(d.texts(header + 1), QStringList{QString(32, '-')});
        QCOMPARE(d.texts(header + 2), (QStringList{"A-H", "10", "K-S", "5"}));
        // an odd count: the last row's second bet is two empty columns
        QCOMPARE(d.texts(header + 3), (QStringList{"J-C", "20", "", ""}));
        // Columns alternate between card name and points; the names are bold and the points are
        // not.
        const auto row = d.line(header + 2);
        QVERIFY(row[0].bold && !row[1].bold && row[2].bold && !row[3].bold);
        QCOMPARE(d.texts(header + 4), QStringList{QString(32, '-')});
        // Code 39 of the id's digits, the digits below the bars, 100 dots high, centred
        QCOMPARE(d.commands.mid(1), (QStringList{"hri 2", "height 100", "barcode 4 583 align 1", "cut 48"}));
    }

    // The smallest table: one bet fills the left pair, the right pair stays empty, and the closing
    // rule follows at once without a blank row.
    void singleBetTicket() {
        Lucky16Stage s;
        const auto d = decodeEscPos(printOne(s, ticketAnswer(), {JsonMap{{"game_id", 1}, {"amount", 10}}}));
        const int header = d.lineStarting("Items");
        QCOMPARE(d.texts(header + 2), (QStringList{"A-H", "10", "", ""}));
        QCOMPARE(d.texts(header + 3), QStringList{QString(32, '-')});
        QCOMPARE(d.texts(d.lineStarting("Total Points")), (QStringList{"Total Points", "10"}));
    }

    void terminalNameInCp1252() {
        Lucky16Stage s;
        // Three cases in one name: ë becomes the single byte EB, the euro sign becomes 80, which
        // is where CP1252 differs from Latin-1, and Ł has no CP1252 code and becomes "?".
        s.profile().setUserName(QStringLiteral("Zo\u00eb \u20ac \u0141"));
        const QByteArray bytes = printOne(s, ticketAnswer(), threeBets());
        QVERIFY(bytes.contains(QByteArray("Zo\xeb \x80 ?")));
    }

    void aTicketThatCannotBeMadeIsReportedAndItsCopyStillWritten_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QList<JsonMap>>("bets");
        QTest::addColumn<QString>("reason");
        // The PDF is less strict than the printer ticket: it is written even from values the
        // ticket refuses. For threeBets() the last text line is "20", the points of the odd third
        // bet, as its card is a picture and yields no text.
        QTest::addColumn<QString>("pdfLastLine"); // the copy shows what it was given
        QJsonObject letters = ticketAnswer(QStringLiteral("58a"));
        QTest::newRow("ticket id with a letter")
            << letters << threeBets() << "the ticket id \"58a\" is not made of digits"
            << "20";
        QJsonObject badTime = ticketAnswer();
        badTime["ticket_time"] = "yesterday";
        QTest::newRow("ticket time") << badTime << threeBets()
                                     << "the ticket time \"yesterday\" is not a date and time"
                                     << "20";
        // Card 17 has no picture to draw, so the copy shows the bare id as text, giving "17 1"
        // where a known card would leave just the points.
        QTest::newRow("a bet on no card")
            << ticketAnswer() << QList<JsonMap>{JsonMap{{"game_id", 17}, {"amount", 1}}}
            << "no card has the id 17"
            << "17 1";
        QTest::newRow("points not whole")
            << ticketAnswer() << QList<JsonMap>{JsonMap{{"game_id", 2}, {"amount", 2.5}}}
            << "a bet's points are not a whole number"
            << "2.5";
    }
    // A refused ticket must send nothing to the printer, still leave one PDF, and report both
    // results one after the other: first the PDF's success, then the reason the ticket was not
    // printed.
    void aTicketThatCannotBeMadeIsReportedAndItsCopyStillWritten() {
        QFETCH(QJsonObject, answer);
        QFETCH(QList<JsonMap>, bets);
        QFETCH(QString, reason);
        QFETCH(QString, pdfLastLine);
        Lucky16Stage s;
        s.printing().handleReceiptPrinting(answer, bets, s.context());
        s.settle();
        QCOMPARE(s.printers.jobCount(), 0);
        const QStringList files = pdfFiles(s.downloadsFolder());
        QCOMPARE(files.size(), 1);
        QCOMPARE(pdfLines(s.downloadsFolder() + "/" + files[0]).last(), pdfLastLine);
        QVERIFY(s.toastText().startsWith("PDF generated successfully"));
        // Told once the PDF's message has had its time.
        vg::test::advance(s.manual, NotPrintedNotice::kBetToastTime);
        QCOMPARE(s.toastText(), "Ticket not printed: " + reason);
        // The busy flag has to drop after a refused ticket too, not just after a printed one.
        QVERIFY(!s.printing().downloading());
    }

    // Having no printer is handled like a ticket that cannot be made: the copy is written, no job
    // is sent, and the notice waits until the PDF's toast has had its time.
    void noPrinterChosenStillWritesTheCopy() {
        Lucky16Stage s(QStringLiteral("http://127.0.0.1:1"), /*choosePrinter=*/false);
        s.printing().handleReceiptPrinting(ticketAnswer(), threeBets(), s.context());
        s.settle();
        QCOMPARE(s.printers.jobCount(), 0);
        QCOMPARE(pdfFiles(s.downloadsFolder()).size(), 1);
        QVERIFY(s.toastText().startsWith("PDF generated successfully"));
        vg::test::advance(s.manual, NotPrintedNotice::kBetToastTime);
        QCOMPARE(s.toastText(), QStringLiteral("Ticket not printed: no printer has been chosen"));
    }

    void printerChosenOnceForTheRun() {
        Lucky16Stage s(QStringLiteral("http://127.0.0.1:1"), /*choosePrinter=*/false);
        auto& vm = appInstance<UsbL16PrintViewModel>();
        // The scan is a coroutine that outlives this call. settle() takes it as far as the device
        // list; the question to the user then waits on the manual clock.
        detach(vm.scan(s.context()));
        s.settle();
        QCOMPARE(vm.devices(), (QList<lucky16::BluetoothPrinter>{{"POS-58", lucky16::PrinterType::Usb}}));
        QCOMPARE(s.nav->top()->kind(), Route::Kind::Page); // asked only after 2 s
        vg::test::advance(s.manual, 2000ms);
        auto* dialog = qobject_cast<AvailablePrintersDialog*>(s.nav->top()->content());
        QVERIFY(dialog);
        // Ticking the box is the whole choice: it selects the printer and closes the dialog, as
        // the next two checks show, with no confirming button.
        dialog->findChildren<QCheckBox*>().first()->setChecked(true);
        QCOMPARE(vm.selectedPrinter(), (lucky16::BluetoothPrinter{"POS-58", lucky16::PrinterType::Usb}));
        QCOMPARE(s.nav->top()->kind(), Route::Kind::Page);
        // the next visit's scan asks nothing
        detach(vm.scan(s.context()));
        // 3 s is past the 2 s after which the first scan asked, so a dialog that was merely
        // delayed would be on top by now.
        vg::test::advance(s.manual, 3000ms);
        QCOMPARE(s.nav->top()->kind(), Route::Kind::Page);
        QCOMPARE(printOne(s, ticketAnswer(), threeBets()).isEmpty(), false);
    }

    // Bets must be captured at the hand-over. The board and the controller's printing list are
    // both changed before the pending work runs, so a job that read them late would print card 4
    // or card 9 instead of its own bets.
    void eachHandOverPrintsItsOwnBets() {
        Lucky16Stage s;
        s.place({{3, 10}});
        // Two sales in the same turn of the event loop, and the board refilled after them.
        s.printing().handleReceiptPrinting(ticketAnswer("101"), {JsonMap{{"game_id", 1}, {"amount", 10}}},
                                           s.context());
        s.printing().handleReceiptPrinting(
            ticketAnswer("102"),
            {JsonMap{{"game_id", 2}, {"amount", 7}}, JsonMap{{"game_id", 3}, {"amount", 1}}}, s.context());
        s.place({{4, 50}});
        s.controller().setBetL16Printing({JsonMap{{"game_id", 9}, {"amount", 500}}});
        // The flag is already set when the hand-over returns and covers both pending sales; it is
        // checked again after settle().
        QVERIFY(s.printing().downloading());
        s.settle();
        QVERIFY(!s.printing().downloading());
        // Jobs are expected in the order of the hand-overs: ticket 101 with a total of 10, then
        // ticket 102 with 7 + 1 = 8.
        const auto jobs = s.printers.jobs("POS-58");
        QCOMPARE(jobs.size(), 2);
        const auto first = decodeEscPos(jobs[0]);
        const auto second = decodeEscPos(jobs[1]);
        QCOMPARE(first.texts(first.lineStarting("Items") + 2), (QStringList{"A-H", "10", "", ""}));
        QCOMPARE(first.texts(first.lineStarting("Total Points"))[1], QStringLiteral("10"));
        QCOMPARE(second.texts(second.lineStarting("Items") + 2), (QStringList{"A-S", "7", "A-D", "1"}));
        QCOMPARE(second.texts(second.lineStarting("Total Points"))[1], QStringLiteral("8"));
        // Two copies in the same millisecond: neither overwrites the other.
        const QStringList files = pdfFiles(s.downloadsFolder());
        QCOMPARE(files.size(), 2);
        // Both copies want the clock's millisecond as their name. The second finds it taken and
        // moves on by one, so a clock at 5000 would give 5000.pdf and 5001.pdf.
        const QString ms = QString::number(s.clock.now().toMSecsSinceEpoch());
        QCOMPARE(files, (QStringList{ms + ".pdf", QString::number(ms.toLongLong() + 1) + ".pdf"}));
        QVERIFY(pdfLines(s.downloadsFolder() + "/" + files[0]).contains("Ticket ID : 101"));
        QVERIFY(pdfLines(s.downloadsFolder() + "/" + files[1]).contains("Ticket ID : 102"));
        QVERIFY(pdfLines(s.downloadsFolder() + "/" + files[1]).contains("Total Points : 8"));
    }

    // A sale clears bets and totals but the points stay spent. The balance is read after the bets
    // were placed, so an unchanged value means that nothing was paid back.
    void saleEmptiesTheBoardWithoutRefund() {
        Lucky16Stage s;
        s.place({{1, 10}, {6, 5}});
        s.controller().addRowBet(s.context(), 2);
        // Makes sure that the row bet really moved the totals; otherwise the comparison with a
        // fresh controller further down would hold without any clearing.
        QVERIFY(s.controller().rowTotals() != Lucky16Controller().rowTotals());
        const Points balance = s.profile().balance();
        // Copied before the hand-over, which empties the controller's own list.
        const QList<JsonMap> sold = s.controller().betList();
        s.printing().handleReceiptPrinting(ticketAnswer(), sold, s.context());
        // Read without settle(): the board is cleared, and the sold bets kept as the printed ones,
        // within the hand-over itself and not when the printing ends.
        QCOMPARE(s.controller().printedBets(), sold);
        QVERIFY(s.controller().betList().isEmpty());
        QCOMPARE(s.controller().totalBet(), 0);
        const Lucky16Controller fresh;
        QCOMPARE(s.controller().rowTotals(), fresh.rowTotals());
        QCOMPARE(s.controller().columnTotals(), fresh.columnTotals());
        QCOMPARE(s.profile().balance(), balance);
        s.settle();
        QCOMPARE(s.printers.jobCount(), 1);
    }

    // A reprint takes its bets from the caller and replaces printedBets(), but the bets on the
    // board, their totals and the balance must come through unchanged, since the user may be in
    // the middle of betting.
    void reprintLeavesTheBoardAsItIs() {
        Lucky16Stage s;
        s.place({{1, 10}, {6, 5}});
        s.controller().addRowBet(s.context(), 2);
        const QList<JsonMap> board = s.controller().betList();
        const qint64 total = s.controller().totalBet();
        const QList<JsonMap> rows = s.controller().rowTotals();
        const QList<JsonMap> columns = s.controller().columnTotals();
        const Points balance = s.profile().balance();
        const QList<JsonMap> past = {JsonMap{{"game_id", 16}, {"amount", 20}}};
        s.printing().reprintTicket(ticketAnswer("777"), past, s.context());
        s.settle();
        QCOMPARE(s.controller().betList(), board);
        QCOMPARE(s.controller().totalBet(), total);
        QCOMPARE(s.controller().rowTotals(), rows);
        QCOMPARE(s.controller().columnTotals(), columns);
        QCOMPARE(s.profile().balance(), balance);
        QCOMPARE(s.controller().printedBets(), past);
        // value(0) yields an empty job if nothing was printed, where indexing an empty list would
        // be invalid.
        const auto d = decodeEscPos(s.printers.jobs("POS-58").value(0));
        QCOMPARE(d.texts(d.lineStarting("Items") + 2), (QStringList{"J-C", "20", "", ""}));
        QCOMPARE(d.texts(d.lineStarting("Ticket ID"))[1], QStringLiteral("777"));
        // the draw time of the running round
        QCOMPARE(d.texts(d.lineStarting("Draw Time"))[1], QStringLiteral("03:00 PM"));
    }

    void pdfCopy() {
        Lucky16Stage s;
        QVERIFY(!QFileInfo::exists(s.downloadsFolder())); // made, with its parents, when missing
        s.printing().handleReceiptPrinting(ticketAnswer(), threeBets(), s.context());
        QVERIFY(s.printing().downloading());
        s.settle();
        QVERIFY(!s.printing().downloading());
        const QString name = QString::number(s.clock.now().toMSecsSinceEpoch()) + ".pdf";
        QCOMPARE(pdfFiles(s.downloadsFolder()), QStringList{name});
        QCOMPARE(s.toastText(),
                 "PDF generated successfully, as " + name + " - location: " + s.downloadsFolder());
        const QString path = s.downloadsFolder() + "/" + name;
        // Kept in the build tree for a person to look at.
        const QString kept = QStringLiteral(VG_BINARY_DIR "/screenshots/lucky16_ticket");
        QDir().mkpath(kept);
        // QFile::copy does not overwrite, so without this removal the picture of an earlier run
        // would stay.
        QFile::remove(kept + "/ticket_copy.pdf");
        QFile::copy(path, kept + "/ticket_copy.pdf");

        const QString info = run("pdfinfo", {path});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        // A4 is 595.28 x 841.89 pt; the pattern takes the height as 841.89 or rounded to 842.
        QVERIFY2(
            info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")),
            qPrintable(info));

        // The copy differs from the printed ticket: it carries the ticket time just as the answer
        // gave it, 14:58 instead of 02:58 P, and its card columns hold pictures, so a row of two
        // bets reads "10 5".
        const QStringList lines = pdfLines(path);
        const QStringList expected = {"ZENTRIX 16 CARDS LIVE",
                                      "Game Name : Lucky 16 game",
                                      "Game ID : 812",
                                      "Ticket ID : 583",
                                      "Draw Time : 03:00 PM",
                                      "Ticket Time : 2024-05-01T14:58:31.000Z",
                                      "Total Points : 35",
                                      "Item Point Item Point",
                                      "10 5",
                                      "20"};
        QCOMPARE(lines, expected);

        // Each bet's card icon is a picture on the page.
        int images = 0;
        // The third column of the listing is the type. Three bets give three pictures; a barcode
        // embedded as a bitmap would make it four.
        for (const QString& line : run("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts))
            images += line.simplified().section(' ', 2, 2) == "image"; // not their alpha masks
        QCOMPARE(images, 3);

        // The Code 128 of the ticket id, 150 x 60 pt, bars black, in a column under the table.
        checkBarcode(path, QStringLiteral("583"));
    }

    void copyThatCannotBeWritten_data() {
        QTest::addColumn<QString>("folder"); // relative to a temporary folder; "" for none
        QTest::addColumn<QString>("reason");
        QTest::newRow("no Downloads folder") << ""
                                             << "no Downloads folder is known";
        QTest::newRow("a file in the way") << "file/Downloads"
                                           << "the folder %1 cannot be created";
    }
    // Failing to save the copy must not hold back the printer ticket, and the busy flag must still
    // be released.
    void copyThatCannotBeWritten() {
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        Lucky16Stage s;
        QString path;
        if (!folder.isEmpty()) {
            // A plain file stands where a parent folder is needed, so creating "file/Downloads"
            // below it fails whatever the user's rights are.
            QFile blocker(s.downloads.path() + "/file");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = s.downloads.path() + "/" + folder;
        }
        // Set after the stage is built, to replace the folder that the stage provides.
        env().downloadsFolder = path;
        s.printing().handleReceiptPrinting(ticketAnswer(), threeBets(), s.context());
        QVERIFY(s.printing().downloading());
        s.settle();
        QVERIFY(!s.printing().downloading());
        QCOMPARE(s.toastText(), "PDF not saved: " + (reason.contains("%1") ? reason.arg(path) : reason));
        // the ticket is printed all the same
        QCOMPARE(s.printers.jobCount(), 1);
    }

private:
    // Runs one sale to its end and returns the newest job on POS-58. With no job it returns an
    // empty array, so the caller's comparison fails instead of reading past the list.
    static QByteArray printOne(Lucky16Stage& s, const QJsonObject& answer, const QList<JsonMap>& bets) {
        s.printing().handleReceiptPrinting(answer, bets, s.context());
        s.settle();
        const auto jobs = s.printers.jobs("POS-58");
        return jobs.isEmpty() ? QByteArray() : jobs.last();
    }

    // Renders the page at 4 px a point and reads the bars back, row by row, where the barcode
    // stands: at the left margin, below the table.
    static void checkBarcode(const QString& pdf, const QString& text) {
        const QString prefix = QFileInfo(pdf).path() + "/render";
        // 288 dots an inch over 72 points an inch gives the 4 px a point used below. With
        // -singlefile the output name gets no page number, so it is exactly the prefix plus
        // ".pgm".
        run("pdftoppm", {"-r", "288", "-gray", "-singlefile", pdf, prefix});
        QImage page(prefix + ".pgm");
        QVERIFY(!page.isNull());
        constexpr double px = 4;
        const auto sym = code128::encode(text);
        // The 150 pt width includes the quiet zone on both sides. If symbol and zones came to 100
        // modules, one module would be 600 / 100 = 6 px wide.
        const int modules = sym.modules.size() + 2 * code128::kQuietModules;
        const double module = 150.0 * px / modules;
        const double left = 56.69 * px;
        QString expected;
        for (bool m : sym.modules)
            expected += m ? '1' : '0';
        int matchingRows = 0;
        for (int y = 0; y < page.height(); ++y) {
            QString read;
            for (int i = 0; i < sym.modules.size(); ++i) {
                // The added 0.5 samples the middle of a module, away from edges that the renderer
                // smooths to grey.
                const int x = int(left + (code128::kQuietModules + i + 0.5) * module);
                read += qGray(page.pixel(x, y)) < 128 ? '1' : '0';
            }
            matchingRows += read == expected;
        }
        // 60 pt of bars; edges may blur a row or two
        QVERIFY2(matchingRows >= 60 * px - 4 && matchingRows <= 60 * px + 2,
                 qPrintable(QString::number(matchingRows)));
    }
};

QTEST_MAIN(TestLucky16Printing)
#include "test_lucky16_printing.moc"
