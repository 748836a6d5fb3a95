/*
 * Follows a Lucky12 ticket from the accepted bet to the printer bytes, and to the toast shown when
 * it can't be printed. Each test builds a small app with a window, scopes, navigator and page, and
 * hands an answer and bets to PrintingL12Controller::handleReceiptPrinting. The bytes land in a
 * capturing, slow or failing port, and decodeEscPos turns them back into lines. Time moves only
 * when a test advances the ManualScheduler, so toasts and overlapping jobs can be checked exactly.
 * The port and the scheduler are reached through the installed Environment, which has to be in
 * place before anything prints.
 */
#include "common/async_test.h"
#include "esc_pos_decoder.h"
#include "toast_timeline.h"
#include "framework/async.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/registry.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "games/lucky_card_12/controller/printing_l12_controller.h"
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"
#include "platform/printing/capture_printer_port.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace vg;
using namespace std::chrono_literals;
using vg::test::decodeEscPos;

namespace {

// VG_SOURCE_DIR comes from the build, so the path does not depend on the directory the test is
// started in.
const QString kGolden = QStringLiteral(VG_SOURCE_DIR "/tests/unit/printing/golden/lucky12_small_ticket.bin");

// Builds an answer to an accepted bet. The id is a string because its leading zeros must reach the
// ticket and barcode, and the time is a 24-hour text that the ticket shows in 12-hour form.
QJsonObject answer(const char* ticketId = "0045", const char* ticketTime = "2024-03-05 17:04:09") {
    QJsonObject a;
    a.insert("success", true);
    a.insert("message", "Bet placed");
    a.insert("period_no", 812);
    a.insert("ticket_id", ticketId);
    a.insert("ticket_time", ticketTime);
    return a;
}

// The amounts add up to 35, and ids 1, 6 and 12 are K-H, Q-S and J-C. Three bets also leave the
// second row of the two-column table half empty.
QList<JsonMap> threeBets() {
    return {JsonMap{{"game_id", 1}, {"amount", 10}}, JsonMap{{"game_id", 6}, {"amount", 5}},
            JsonMap{{"game_id", 12}, {"amount", 20}}};
}

// A printer port whose jobs take a second of scheduler time, so tickets overlap.
class SlowPort final : public PrinterPort {
public:
    QList<QByteArray> jobs;
    QCoro::Task<QStringList> listPrinters() override { co_return QStringList{"POS-58"}; }
    QCoro::Task<> sendRaw(QString, QByteArray bytes) override {
        // Recorded only after the sleep, so jobs lists finished jobs in the order they end. The
        // bytes are a by-value parameter and stay alive in the coroutine's frame meanwhile.
        co_await env().scheduler->sleep(1s);
        jobs.append(bytes);
    }
};

// A printer port whose jobs fail with "out of paper" after a while of scheduler time.
class FailingPort final : public PrinterPort {
public:
    explicit FailingPort(Millis after) : m_after(after) {}
    QCoro::Task<QStringList> listPrinters() override { co_return QStringList{"POS-58"}; }
    QCoro::Task<> sendRaw(QString, QByteArray) override {
        // With zero there is no suspension at all, so the failure is already in the task when
        // sendRaw returns. That is the "fails at once" case.
        if (m_after > Millis(0))
            co_await env().scheduler->sleep(m_after);
        throw PrintError(QStringLiteral("out of paper"));
    }

private:
    Millis m_after;
};

} // namespace

class TestLucky12Printing : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so no bets, printer choice or toast carry over. The
    // environment is installed before the view models and controllers exist, and the page's scope
    // is attached before controller() is used.
    void init() {
        updateScreenMetrics(1200, 700);
        m_scheduler = std::make_unique<ManualScheduler>();
        // 14:05:50 with 5 s left: the draw is at 02:06
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 50)));
        m_port = std::make_unique<CapturePrinterPort>(QStringList{"POS-58"});
        install(m_port.get());

        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 700);
        Overlay::setDefaultHost(m_window.get());
        // The window is the parent of the root scope and the navigator, so the raw pointers to
        // them are valid only as long as m_window lives.
        m_root = new Scope(m_window.get());
        m_root->provide<ProfileViewModel>();
        m_root->provide<UsbL12PrintViewModel>();
        m_root->provide<PrintingL12Controller>();
        m_root->provide<Lucky12Controller>();
        Scope::setRoot(m_root);
        m_nav = new Navigator(m_window.get());
        m_nav->resize(1200, 700);
        m_page = new Page;
        // The page gets a Lucky12Controller of its own beside the app-wide one. Printing must work
        // on the page's, which is why handleReceiptPrinting is given the page.
        auto* visit = new Scope;
        visit->provide<Lucky12Controller>();
        visit->attachTo(m_page);
        m_nav->push(new Route(Route::Kind::Page, m_page, "/lucky12"));
        m_window->show();

        controller().setData(5, 1);
        appInstance<ProfileViewModel>().setUserName("TERM-0007");
    }
    // Ten seconds of scheduler time let waiting toasts and jobs finish while the window and port
    // still exist. The window goes next, then the static pointers into it are cleared, and the
    // environment is emptied before the port, clock and scheduler it points at are freed.
    void cleanup() {
        test::advance(*m_scheduler, 10s);
        m_window.reset();
        Scope::setRoot(nullptr);
        Overlay::setDefaultHost(nullptr);
        // These are static and outlive the window, so a test that ended with a toast up would
        // otherwise affect the next one.
        Utils::toastEntry = nullptr;
        Utils::isToastShown = false;
        installEnvironment({});
        m_port.reset();
        m_clock.reset();
        m_scheduler.reset();
    }

    void cardLabels_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("label");
        const QStringList labels{"K-H", "K-S", "K-D", "K-C", "Q-H", "Q-S",
                                 "Q-D", "Q-C", "J-H", "J-S", "J-D", "J-C"};
        // Card ids start at 1 and the list at 0, so id 1 reads labels[0], K-H, and id 12 reads
        // labels[11], J-C.
        for (int id = 1; id <= 12; ++id)
            QTest::addRow("%d", id) << id << labels[id - 1];
    }
    void cardLabels() {
        QFETCH(int, id);
        QFETCH(QString, label);
        QCOMPARE(UsbL12PrintViewModel::getCardLabel(controller().cards(), id), std::optional<QString>(label));
    }
    // Id 13 is one past the last card and must give an empty optional, not a neighbour's label.
    void noCardNoLabel() { QVERIFY(!UsbL12PrintViewModel::getCardLabel(controller().cards(), 13)); }

    // Compares the complete ticket byte for byte, so a change anywhere in its layout shows up.
    // With VG_WRITE_GOLDEN set, the file is replaced first and the comparison then only reads back
    // what was just written.
    void smallTicketMatchesItsGoldenFile() {
        const QByteArray bytes = printOne(threeBets());
        if (qEnvironmentVariableIsSet("VG_WRITE_GOLDEN")) {
            // Lives in its own block so that its destructor closes and flushes the file before it
            // is opened for reading below.
            QFile f(kGolden);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QFile f(kGolden);
        QVERIFY2(f.open(QIODevice::ReadOnly),
                 "golden ticket missing: run once with VG_WRITE_GOLDEN=1 and review it");
        QCOMPARE(bytes, f.readAll());
    }

    void smallTicketDecoded() {
        const auto d = decodeEscPos(printOne(threeBets()));
        QCOMPARE(d.commands.first(), QStringLiteral("code table 16"));
        QCOMPARE(d.texts(0), QStringList{"VORTA MIRUN GAME 12 CARDS LIVE"});
        QVERIFY(d.line(0)[0].bold && d.line(0)[0].align == 1 && d.line(0)[0].size == 0);
        QCOMPARE(d.texts(1), QStringList{QString(32, '-')});
        QCOMPARE(d.texts(2), (QStringList{"Game Name", "MIRUN JOKER"}));
        QCOMPARE(d.texts(3), (QStringList{"Terminal ID", "TERM-0007"}));
        QCOMPARE(d.texts(4), (QStringList{"Game ID", "812"}));
        QCOMPARE(d.texts(5), (QStringList{"Ticket ID", "0045"}));
        // The clock stands at 14:05:50 and the draw is shown in 12-hour form without a marker,
        // unlike the ticket time.
        QCOMPARE(d.texts(6), (QStringList{"Draw Time", "02:06"}));
        QCOMPARE(d.texts(7), (QStringList{"Total Points", "35"}));
        QCOMPARE(d.texts(8), (QStringList{"Ticket Time", "05-03-2024 05:04 P"}));
        // "05-03-2024 05:04 PM" has 19 characters and the value column holds 18, so the M falls
        // onto a line of its own. That moves what follows down by one.
        QCOMPARE(d.texts(9), (QStringList{"", "M"}));
        QCOMPARE(d.line(3)[1].position, 154);
        // Found by its text because wrapped values above it change its line number. Two bets share
        // a row from header + 2 on, so the third stands alone in the next row with two empty cells
        // beside it.
        const int header = d.lineStarting("Items");
        QCOMPARE(d.texts(header), (QStringList{"Items", "Point", "Items", "Point"}));
        QCOMPARE(d.texts(header + 2), (QStringList{"K-H", "10", "Q-S", "5"}));
        QCOMPARE(d.texts(header + 3), (QStringList{"J-C", "20", "", ""}));
        const auto row = d.line(header + 2);
        QVERIFY(row[0].bold && !row[1].bold && row[2].bold && !row[3].bold);
        QCOMPARE(row[0].align, 1);
        QCOMPARE(d.texts(header + 4), QStringList{QString(32, '-')});
        // barcode of the id as written, then five feeds and the cut; no feed command of its own
        QCOMPARE(d.commands.mid(1), (QStringList{"hri 2", "height 100", "barcode 4 0045 align 1", "cut 48"}));
        QCOMPARE(d.lineFeeds, header + 5 + 5);
    }

    void longTerminalNameGoesOnBelow() {
        appInstance<ProfileViewModel>().setUserName("ABCDEFGHIJKLMNOPQRST");
        const auto d = decodeEscPos(printOne(threeBets()));
        QCOMPARE(d.texts(3), (QStringList{"Terminal ID", "ABCDEFGHIJKLMNOPQR"}));
        QCOMPARE(d.texts(4), (QStringList{"", "ST"}));
        QCOMPARE(d.texts(5)[0], QStringLiteral("Game ID"));
    }

    void textOutsideTheCodeTableIsReplaced() {
        appInstance<ProfileViewModel>().setUserName(QStringLiteral("Zo\u00eb \u0141\u00f3d\u017a \u20ac"));
        const QByteArray bytes = printOne(threeBets());
        // Two letters have no place in the code table and become question marks, while ë, ó and
        // the euro sign become single bytes. The literal is split before the d, which would
        // otherwise count as part of the hex escape.
        QVERIFY(bytes.contains(QByteArray("Zo\xeb ?\xf3"
                                          "d? \x80")));
        // Replaced characters are not a failure, so no notice appears.
        QVERIFY(!Utils::toastEntry);
    }

    void handOverKeepsTheAcceptedBetsAndEmptiesTheBoard() {
        selectPrinter();
        const QList<JsonMap> sent = threeBets();
        // What follows is checked without running the event loop or the scheduler, so the job must
        // reach the port and the board must be emptied within this call.
        appInstance<PrintingL12Controller>().handleReceiptPrinting(answer(), sent, m_page);
        QCOMPARE(controller().printBets(), sent);
        QVERIFY(controller().cardBets().isEmpty());
        QCOMPARE(controller().totalPlay(), 0);
        QCOMPARE(m_port->jobCount(), 1);
        // the app-wide controller, which no page sees, is untouched
        QVERIFY(appInstance<Lucky12Controller>().printBets().isEmpty());
    }

    void overlappingTicketsEachPrintTheirOwnBets() {
        SlowPort slow;
        install(&slow);
        selectPrinter();
        auto& printing = appInstance<PrintingL12Controller>();
        printing.handleReceiptPrinting(answer("101"), {JsonMap{{"game_id", 1}, {"amount", 10}}}, m_page);
        // Handed over while the first job is still asleep. The second call replaces the page's
        // print bets, so a ticket that read them late would print the wrong ones.
        printing.handleReceiptPrinting(
            answer("102"), {JsonMap{{"game_id", 2}, {"amount", 7}}, JsonMap{{"game_id", 3}, {"amount", 1}}},
            m_page);
        // Two seconds are enough whether the one-second jobs run side by side or one after the
        // other.
        test::advance(*m_scheduler, 2s);
        QCOMPARE(slow.jobs.size(), 2);
        const auto first = decodeEscPos(slow.jobs[0]);
        const auto second = decodeEscPos(slow.jobs[1]);
        QCOMPARE(first.texts(first.lineStarting("Items") + 2), (QStringList{"K-H", "10", "", ""}));
        QCOMPARE(first.texts(first.lineStarting("Total Points"))[1], QStringLiteral("10"));
        QCOMPARE(second.texts(second.lineStarting("Items") + 2), (QStringList{"K-S", "7", "K-D", "1"}));
        QCOMPARE(second.texts(second.lineStarting("Total Points"))[1], QStringLiteral("8"));
        // The slow port is a local, so the environment must let go of it before the method
        // returns, as cleanup() still advances the scheduler.
        install(m_port.get());
    }

    // Each row breaks one thing and names the full toast expected. An empty jobFailure leaves the
    // port working, so in those rows the ticket has to fail before any job is sent.
    void aTicketThatCannotBePrintedIsReported_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("jobFailure");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QList<JsonMap>>("bets");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no printer chosen")
            << false << "" << answer() << threeBets() << "Ticket not printed: no printer has been chosen";
        QTest::newRow("the job fails")
            << true << "printer \"POS-58\" stopped: Out of paper" << answer() << threeBets()
            << "Ticket not printed: printer \"POS-58\" stopped: Out of paper";
        // The id is printed as a barcode, for which the generator takes digits only, so a letter
        // stops the whole ticket.
        QTest::newRow("ticket id with a letter")
            << true << "" << answer("12a4") << threeBets()
            << "Ticket not printed: the ticket id \"12a4\" is not made of digits";
        QTest::newRow("ticket time that is no time")
            << true << "" << answer("0045", "soon") << threeBets()
            << "Ticket not printed: the ticket time \"soon\" is not a date and time";
        QTest::newRow("a bet on no card")
            << true << "" << answer() << QList<JsonMap>{JsonMap{{"game_id", 99}, {"amount", 1}}}
            << "Ticket not printed: no card has the id 99";
        QTest::newRow("points that are no whole number")
            << true << "" << answer() << QList<JsonMap>{JsonMap{{"game_id", 1}, {"amount", 1.5}}}
            << "Ticket not printed: a bet's points are not a whole number";
        QJsonObject noRound = answer();
        noRound.remove("period_no");
        QTest::newRow("no round number")
            << true << "" << noRound << threeBets() << "Ticket not printed: the answer has no \"period_no\"";
    }
    // Whatever goes wrong, the bet itself has been accepted. The test therefore checks both that
    // the reason is told and that the hand-over still took place.
    void aTicketThatCannotBePrintedIsReported() {
        QFETCH(bool, choose);
        QFETCH(QString, jobFailure);
        // Inside this method the fetched object hides the helper function answer(), so the name
        // below means the row's data.
        QFETCH(QJsonObject, answer);
        QFETCH(QList<JsonMap>, bets);
        QFETCH(QString, toast);
        if (choose)
            selectPrinter();
        if (!jobFailure.isEmpty())
            m_port->failJobs(jobFailure);
        appInstance<PrintingL12Controller>().handleReceiptPrinting(answer, bets, m_page);
        QCoreApplication::processEvents();
        QCOMPARE(m_port->jobCount(), 0);
        // Told once the bet's own message has had its time.
        QCOMPARE(toastText(), QString());
        // The notice waits this long even though no bet message was shown here, so the delay does
        // not depend on a toast being up.
        test::advance(*m_scheduler, NotPrintedNotice::kBetToastTime);
        QCOMPARE(toastText(), toast);
        // the bets stay accepted: handed over, the board empty, nothing refunded
        QCOMPARE(controller().printBets(), bets);
        QVERIFY(controller().cardBets().isEmpty());
    }

    void aPageTakenDownPrintsNothingAndSaysSo() {
        selectPrinter();
        // A QPointer turns null if the page is deleted by replaceTop, where the raw m_page would
        // dangle. The hand-over must cope with a page that is gone.
        QPointer<Page> page = m_page;
        m_nav->replaceTop(new Route(Route::Kind::Page, new Page, "/dashboard"));
        appInstance<PrintingL12Controller>().handleReceiptPrinting(answer(), threeBets(), page.data());
        QCOMPARE(m_port->jobCount(), 0);
        test::advance(*m_scheduler, NotPrintedNotice::kBetToastTime);
        QCOMPARE(toastText(), QStringLiteral("Ticket not printed: the game page was closed before the ticket was made"));
    }

    // The bet's message and the notice are each up for a toast's full time, one after the
    // other, whenever the job fails: at once, while the message is up, or after it has gone.
    void theBetsMessageStaysReadable_data() {
        // The notice comes at 6000 ms or when the job fails, whichever is later: a failure at 3000
        // waits until 6000, one at 8000 is told at once.
        QTest::addColumn<int>("failsAfterMs");
        QTest::addColumn<int>("noticeAtMs");
        QTest::newRow("fails at once") << 0 << 6000;
        QTest::newRow("fails while the message is up") << 3000 << 6000;
        QTest::newRow("fails after it has gone") << 8000 << 8000;
    }
    void theBetsMessageStaysReadable() {
        QFETCH(int, failsAfterMs);
        QFETCH(int, noticeAtMs);
        FailingPort failing{Millis(failsAfterMs)};
        install(&failing);
        selectPrinter();
        // As the bet flow does: its message, then the hand-over.
        Utils::show(QStringLiteral("Bet placed successfully"), m_page);
        appInstance<PrintingL12Controller>().handleReceiptPrinting(answer(), threeBets(), m_page);
        const QString notice = QStringLiteral("Ticket not printed: out of paper");
        // The four spans add up to noticeAtMs + 6000, the time that is watched. For a notice at
        // 8000 that is 5000 of message, 3000 of nothing, 5000 of notice and 1000 of nothing.
        QList<QPair<QString, int>> expected{{"Bet placed successfully", 5000}, {"", noticeAtMs - 5000},
                                            {notice, 5000}, {"", 1000}};
        QCOMPARE(test::toastTimeline(*m_scheduler, Millis(noticeAtMs + 6000)), expected);
        install(m_port.get());
    }

    void theChoiceIsLucky12s() {
        auto& vm = appInstance<UsbL12PrintViewModel>();
        QCOMPARE(vm.printerType(), lucky12::PrinterType::Usb);
        QVERIFY(!vm.selectedPrinter());
        vm._selectDevice({"POS-58", lucky12::PrinterType::Usb});
        QCOMPARE(vm.selectedPrinter()->deviceName, QStringLiteral("POS-58"));
        // Started without being awaited, and the device list is read before any scheduler time has
        // passed, so the capturing port's answer must already be in it.
        detach(vm.scan(m_page));
        QCOMPARE(vm.devices(), (QList<lucky12::BluetoothPrinter>{{"POS-58", lucky12::PrinterType::Usb}}));
        // Gives a printer question time to open. With a choice already made, the game page must
        // still be the top route.
        test::advance(*m_scheduler, 3s);
        QCOMPARE(m_nav->top()->kind(), Route::Kind::Page); // chosen already: no question
    }

private:
    // Replaces the whole environment, so the scheduler and clock are set again along with the
    // port. It holds plain pointers and owns nothing, so a port passed in must stay alive until
    // another is installed.
    void install(PrinterPort* port) {
        Environment e;
        e.scheduler = m_scheduler.get();
        e.clock = m_clock.get();
        e.printers = port;
        installEnvironment(e);
    }
    // Looks up from the page and so finds the visit's controller, not the app-wide one.
    Lucky12Controller& controller() { return lookup<Lucky12Controller>(m_page); }
    // An empty string means that no toast can be seen: there is none, or its label is hidden.
    static QString toastText() {
        auto* label = qobject_cast<QLabel*>(Utils::toastEntry.data());
        return label && !label->isHidden() ? label->text() : QString();
    }
    void selectPrinter() { appInstance<UsbL12PrintViewModel>().selectPrinter("POS-58"); }
    // Sends one ticket through the normal hand-over and returns the latest job's bytes. If nothing
    // was printed the result is empty, so the caller's comparison fails instead of last() being
    // called on an empty list.
    QByteArray printOne(const QList<JsonMap>& bets) {
        selectPrinter();
        appInstance<PrintingL12Controller>().handleReceiptPrinting(answer(), bets, m_page);
        QCoreApplication::processEvents();
        const auto jobs = m_port->jobs("POS-58");
        return jobs.isEmpty() ? QByteArray() : jobs.last();
    }

    // Declared so that destruction in reverse order takes the window first and the scheduler last,
    // the same order cleanup() keeps.
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<CapturePrinterPort> m_port;
    std::unique_ptr<QWidget> m_window;
    Scope* m_root = nullptr;
    Navigator* m_nav = nullptr;
    Page* m_page = nullptr;
};

// Widgets such as the window and the toast label need a QApplication, so the variant without a GUI
// would not do here.
QTEST_MAIN(TestLucky12Printing)
#include "test_lucky12_printing.moc"
