/*
 * Runs the printer choice against a capturing port, with a real window and navigator but a clock
 * that moves only by hand. `init` builds a fresh scheduler, port, window and page for each test,
 * and `install` makes the first two reachable through the environment. A test detaches a scan,
 * moves the clock past the wait and then asks `dialog()` what lies on top of the navigator. The
 * environment holds plain pointers, so a port has to outlive the coroutines that still use it.
 */
#include "common/async_test.h"
#include "framework/async.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "framework/overlay.h"
#include "framework/scheduler.h"
#include "framework/screen_metrics.h"
#include "games/common/ticket/available_printers_dialog.h"
#include "games/common/ticket/printer_choice_view_model.h"
#include "platform/printing/capture_printer_port.h"
#include "shell/utils.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vg;
using namespace std::chrono_literals;

namespace {

// A printer port whose listing answers only when told to, as a slow print service does.
class SlowListingPort final : public PrinterPort {
public:
    QStringList names;
    bool answered = false;
    // Looks at `answered` again every 100 ms of scheduler time, so a listing ends at the first
    // wake-up after the flag is set, not at once. A loop that is still waiting reads this object,
    // so a test has to set the flag and advance the clock before the port leaves scope.
    QCoro::Task<QStringList> listPrinters() override {
        while (!answered)
            co_await env().scheduler->sleep(100ms);
        co_return names;
    }
    QCoro::Task<> sendRaw(QString, QByteArray) override { co_return; }
};

} // namespace

class TestPrinterChoice : public QObject {
    Q_OBJECT
private slots:
    void init() {
        updateScreenMetrics(1200, 700);
        // Scheduler and port have to exist before `install`, which copies their addresses into the
        // environment.
        m_scheduler = std::make_unique<ManualScheduler>();
        m_port = std::make_unique<CapturePrinterPort>(QStringList{"POS-58 A", "POS-58 B"});
        install(m_port.get());
        m_window = std::make_unique<QWidget>();
        m_window->resize(1200, 700);
        Overlay::setDefaultHost(m_window.get());
        // The window owns the navigator as its Qt parent, hence the plain pointer.
        m_nav = new Navigator(m_window.get());
        m_nav->resize(1200, 700);
        m_page = new Page;
        m_nav->push(new Route(Route::Kind::Page, m_page, "/game"));
        m_window->show();
    }
    void cleanup() {
        // The order below matters: coroutines run out while the window and the environment still
        // stand, then the widgets go, and the environment is emptied before the port and the
        // scheduler it points to are destroyed.
        test::advance(*m_scheduler, 10s); // toasts and pending scans run out
        // This deletes the navigator too; `m_nav` dangles until the next `init`.
        m_window.reset();
        Overlay::setDefaultHost(nullptr);
        installEnvironment({});
        m_port.reset();
        m_scheduler.reset();
    }

    void printerNamesShowAsTheyAre() {
        m_port->setPrinters({"<b>POS</b> &amp; 58"});
        PrinterChoiceViewModel vm;
        detach(vm.scan(m_page));
        test::advance(*m_scheduler, 2s);
        AvailablePrintersDialog* d = dialog();
        QVERIFY(d);
        auto* name = d->findChild<QLabel*>("printerName");
        QVERIFY(name);
        QCOMPARE(name->text(), QString("<b>POS</b> &amp; 58"));
        // `text()` gives back the raw string whatever the format, so only this check shows that
        // the label does not render the name as markup.
        QCOMPARE(name->textFormat(), Qt::PlainText);
    }

    void scanAsksOnceAfterTwoSeconds() {
        PrinterChoiceViewModel vm;
        QSignalSpy changed(&vm, &Observable::changed);
        detach(vm.scan(m_page));
        // The capture port answers without waiting, so the list is filled before the clock has
        // moved at all.
        QCOMPARE(vm.foundPrinters(), (QStringList{"POS-58 A", "POS-58 B"}));
        QVERIFY(changed.count() >= 3); // emptied, then one notice per printer
        // 1900 ms and then 100 ms more pin the question to the two-second mark from both sides.
        test::advance(*m_scheduler, 1900ms);
        QVERIFY(!dialog());
        test::advance(*m_scheduler, 100ms);
        AvailablePrintersDialog* d = dialog();
        QVERIFY(d);
        QCOMPARE(m_nav->top()->kind(), Route::Kind::Dialog);
        QCOMPARE(labels(d),
                 (QStringList{"Available printers", "Select 1 of them to continue", "POS-58 A", "POS-58 B"}));
        QCOMPARE(d->width(), 400);
        const auto boxes = d->findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(!boxes[0]->isChecked() && !boxes[1]->isChecked());

        // a tap on the barrier does not close it
        QTest::mouseClick(m_nav->top(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        QVERIFY(dialog());

        // Ticking a box is the whole answer: it sets the choice and closes the dialog, with no
        // button to confirm. The event loop has to turn once before the page is on top again.
        boxes[1]->setChecked(true);
        QCoreApplication::processEvents();
        QCOMPARE(vm.chosenPrinter(), std::optional<QString>("POS-58 B"));
        QCOMPARE(m_nav->top()->kind(), Route::Kind::Page);

        // the next start of the page scans again and asks nothing
        m_port->setPrinters({"POS-58 C"});
        detach(vm.scan(m_page));
        test::advance(*m_scheduler, 3s);
        QCOMPARE(vm.foundPrinters(), QStringList{"POS-58 C"});
        QVERIFY(!dialog());
        // The choice stays although "POS-58 B" is no longer in the list of the second scan.
        QCOMPARE(vm.chosenPrinter(), std::optional<QString>("POS-58 B"));
    }

    void noPrinterNoQuestion() {
        m_port->setPrinters({});
        PrinterChoiceViewModel vm;
        detach(vm.scan(m_page));
        test::advance(*m_scheduler, 3s);
        QVERIFY(!dialog());
        QVERIFY(vm.foundPrinters().isEmpty());
    }

    void aFailedListingIsQuiet() {
        m_port->failListing(QStringLiteral("the print service is down"));
        PrinterChoiceViewModel vm;
        detach(vm.scan(m_page));
        test::advance(*m_scheduler, 3s);
        QVERIFY(!dialog());
        // A failed listing looks like an empty one to the player: no dialog and no toast either.
        QVERIFY(!Utils::toastEntry);
    }

    void aPageTakenDownGetsNoQuestion() {
        PrinterChoiceViewModel vm;
        detach(vm.scan(m_page));
        // The page goes after the listing has answered but before the two seconds are over. The
        // found printers therefore stay in the view model, while the question is dropped.
        m_nav->replaceTop(new Route(Route::Kind::Page, new Page, "/dashboard"));
        test::advance(*m_scheduler, 3s);
        QVERIFY(!dialog());
        QCOMPARE(vm.foundPrinters().size(), 2);
    }

    void printersFoundLateJoinTheListButNotTheDialog() {
        SlowListingPort slow;
        slow.names = {"Late printer"};
        install(&slow);
        PrinterChoiceViewModel vm;
        detach(vm.scan(m_page));
        // Half a second past the moment of the question, with the list still empty, so the chance
        // to ask has gone by.
        test::advance(*m_scheduler, 2500ms);
        QVERIFY(!dialog());
        slow.answered = true;
        // 200 ms covers the poll that is still asleep: the port wakes at most 100 ms after the
        // flag is set.
        test::advance(*m_scheduler, 200ms);
        QCOMPARE(vm.foundPrinters(), QStringList{"Late printer"});
        QVERIFY(!dialog());
    }

    void aStaleListingDoesNotFillANewScan() {
        SlowListingPort slow;
        slow.names = {"Old answer"};
        install(&slow);
        PrinterChoiceViewModel vm;
        detach(vm.scan(m_page));
        // The first scan stays suspended in the slow port; only the second one gets the quick
        // port.
        install(m_port.get());
        detach(vm.scan(m_page)); // the page started again meanwhile
        // Both listings have now answered, the older one last. Its "Old answer" must neither
        // replace nor extend the list of the newer scan.
        slow.answered = true;
        test::advance(*m_scheduler, 3s);
        QCOMPARE(vm.foundPrinters(), (QStringList{"POS-58 A", "POS-58 B"}));
        // Ends the open question while `vm` still exists.
        closeDialog();
    }

    void eachGameKeepsItsOwnChoice() {
        PrinterChoiceViewModel lucky12, luckyNew;
        lucky12.selectPrinter("POS-58 A");
        lucky12.selectPrinter("POS-58 B"); // a choice is never replaced
        QCOMPARE(lucky12.chosenPrinter(), std::optional<QString>("POS-58 A"));
        // The choice belongs to the view model object, so one game's printer does not answer for
        // another, which still asks.
        QVERIFY(!luckyNew.chosenPrinter());
        detach(luckyNew.scan(m_page));
        test::advance(*m_scheduler, 2s);
        QVERIFY(dialog());
        closeDialog();
    }

    void printingSendsTheTicketWithItsCut() {
        PrinterChoiceViewModel vm;
        vm.selectPrinter("POS-58 A");
        QVERIFY(test::runTask(vm.printTicket("ticket", m_page)));
        // The ticket's bytes are followed by five line feeds, which move the paper on, and by GS V
        // with the digit 0, the ESC/POS full cut.
        QCOMPARE(m_port->jobs("POS-58 A"), QList<QByteArray>{QByteArray("ticket\n\n\n\n\n\x1dV0")});
        QVERIFY(!Utils::toastEntry);
    }

    // An empty `chosen` leaves the printer unchosen and an empty `jobFailure` leaves the port
    // working. "Unplugged one" can be chosen since `selectPrinter` takes a name the port does not
    // list; the refusal comes only when printing.
    void whyATicketWasNotPrinted_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("jobFailure");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no printer chosen") << ""
                                           << ""
                                           << "Ticket not printed: no printer has been chosen";
        QTest::newRow("job failed")
            << "POS-58 A"
            << "printer \"POS-58 A\" aborted the job: The printer is not responding."
            << "Ticket not printed: printer \"POS-58 A\" aborted the job: The printer is not responding.";
        QTest::newRow("printer gone") << "Unplugged one"
                                      << ""
                                      << "Ticket not printed: printer \"Unplugged one\" is not attached";
    }
    void whyATicketWasNotPrinted() {
        QFETCH(QString, chosen);
        QFETCH(QString, jobFailure);
        QFETCH(QString, toast);
        PrinterChoiceViewModel vm;
        if (!chosen.isEmpty())
            vm.selectPrinter(chosen);
        if (!jobFailure.isEmpty())
            m_port->failJobs(jobFailure);
        QVERIFY(!test::runTask(vm.printTicket("ticket", m_page)));
        QCOMPARE(m_port->jobCount(), 0);
        QVERIFY(Utils::toastEntry);
        QCOMPARE(qobject_cast<QLabel*>(Utils::toastEntry.data())->text(), toast);
    }

private:
    // Replaces the whole environment, so whatever is not set here falls back to its default. The
    // port stays the caller's.
    void install(PrinterPort* port) {
        Environment e;
        e.scheduler = m_scheduler.get();
        e.printers = port;
        installEnvironment(e);
    }
    // Sees only the top route: null means that something else is on top, or nothing.
    AvailablePrintersDialog* dialog() const {
        Route* top = m_nav->top();
        return top ? qobject_cast<AvailablePrintersDialog*>(top->content()) : nullptr;
    }
    // Closes by ticking the first box, so the first listed printer becomes the choice as a side
    // effect. Without a dialog it only turns the event loop.
    void closeDialog() {
        if (AvailablePrintersDialog* d = dialog())
            d->findChildren<QCheckBox*>().first()->setChecked(true);
        QCoreApplication::processEvents();
    }
    static QStringList labels(QWidget* w) {
        QStringList out;
        for (QLabel* l : w->findChildren<QLabel*>())
            out.append(l->text());
        return out;
    }

    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<CapturePrinterPort> m_port;
    std::unique_ptr<QWidget> m_window;
    Navigator* m_nav = nullptr;
    Page* m_page = nullptr;
};

QTEST_MAIN(TestPrinterChoice)
#include "test_printer_choice.moc"
