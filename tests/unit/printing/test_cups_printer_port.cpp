/*
 * Sends real jobs through CupsPrinterPort to a CUPS server that test::CupsQueue starts, then
 * compares what the queues' devices received. One server and its queues serve the whole class, and
 * received() is read from the beginning each time, so what one test prints is still there for the
 * next. runTask drives a single coroutine to its end, while spinUntil waits for effects that come
 * after it or for several jobs at once. Failures are expected as PrintError with a readable
 * reason.
 */
#include "common/async_test.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "platform/printing/cups_printer_port.h"
#include "support/cups_queue.h"

#include <QTest>

#include <cups/cups.h>

#include <memory>

using namespace vg;

namespace {

// Takes the printer and bytes by value so that they live in the coroutine's frame, but port and
// done by reference, so both must outlive the job. If sendRaw throws, done stays false and the
// waiting test runs into its time limit.
QCoro::Task<> sendAndMark(PrinterPort& port, QString printer, QByteArray bytes, bool& done) {
    co_await port.sendRaw(printer, bytes);
    done = true;
}

} // namespace

// Qt Test runs the slots in the order they are declared. theExactBytesArrive compares the whole
// content of ReceiptA and expects ReceiptB empty, so it has to stay ahead of the other tests that
// print there.
class TestCupsPrinterPort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        Environment e;
        e.scheduler = &m_scheduler;
        e.clock = &m_clock;
        installEnvironment(e);
        m_cups = std::make_unique<test::CupsQueue>();
        QVERIFY2(m_cups->start(), qPrintable(m_cups->error()));
        QVERIFY2(m_cups->addQueue("ReceiptA"), qPrintable(m_cups->error()));
        QVERIFY2(m_cups->addQueue("ReceiptB"), qPrintable(m_cups->error()));
        QVERIFY2(m_cups->addRefusingQueue("Unplugged"), qPrintable(m_cups->error()));
    }
    void cleanupTestCase() {
        m_cups.reset();
        installEnvironment({});
    }

    void listsTheQueues() {
        CupsPrinterPort port;
        const QStringList names = test::runTask(port.listPrinters());
        QVERIFY2(names.contains("ReceiptA") && names.contains("ReceiptB") && names.contains("Unplugged"),
                 qPrintable(names.join(", ")));
    }

    void theExactBytesArrive() {
        QByteArray bytes;
        // Four rounds of 256 values, then five line feeds and a three-byte cut, make 1032 bytes.
        // Each byte value occurs, zero included, so any text conversion or cut at a NUL would
        // show.
        for (int round = 0; round < 4; ++round)
            for (int b = 0; b < 256; ++b)
                bytes.append(char(b));
        bytes += "\n\n\n\n\n\x1dV0";
        CupsPrinterPort port;
        test::runTask(port.sendRaw("ReceiptA", bytes), 30000);
        // The end of sendRaw is not taken as proof that the device has everything, so the test
        // waits for the length first and compares afterwards.
        QVERIFY(test::spinUntil([&] { return m_cups->received("ReceiptA").size() >= bytes.size(); }, 10000));
        QCOMPARE(m_cups->received("ReceiptA"), bytes);
        QCOMPARE(m_cups->received("ReceiptB"), QByteArray());
    }

    void twoJobsEachArriveWhole() {
        CupsPrinterPort port;
        const QByteArray first(3000, 'a');
        const QByteArray second(2000, 'b');
        bool firstDone = false, secondDone = false;
        auto one = sendAndMark(port, "ReceiptB", first, firstDone);
        auto two = sendAndMark(port, "ReceiptB", second, secondDone);
        // A QCoro task runs at once up to its first suspension, so both jobs count before the
        // event loop has turned.
        QCOMPARE(port.jobsInProgress(), 2);
        QVERIFY(test::spinUntil([&] { return firstDone && secondDone; }, 30000));
        QCOMPARE(port.jobsInProgress(), 0);
        QVERIFY(test::spinUntil([&] { return m_cups->received("ReceiptB").size() >= 5000; }, 10000));
        const QByteArray got = m_cups->received("ReceiptB");
        // Either job may come out first, but 3000 a's and 2000 b's must not be mixed.
        QVERIFY(got == first + second || got == second + first);
        QCOMPARE(m_cups->connections("ReceiptB"), 2);
    }

    void aDeviceThatRefusesFailsTheJob() {
        CupsPrinterPort port;
        try {
            test::runTask(port.sendRaw("Unplugged", "ticket\n"), 60000);
            QFAIL("a job on a refusing device was reported as printed");
        } catch (const PrintError& e) {
            QVERIFY2(e.reason().contains("\"Unplugged\""), qPrintable(e.reason()));
            QVERIFY2(e.reason().contains("aborted"), qPrintable(e.reason()));
        }
        QCOMPARE(port.jobsInProgress(), 0);
    }

    void anUnknownPrinterFailsAtOnce() {
        CupsPrinterPort port;
        try {
            test::runTask(port.sendRaw("NoSuchPrinter", "ticket\n"));
            QFAIL("a job for a printer nobody has was reported as printed");
        } catch (const PrintError& e) {
            QVERIFY2(e.reason().startsWith("printer \"NoSuchPrinter\" did not take the job"),
                     qPrintable(e.reason()));
        }
    }

    void aJobThatNeverEndsIsCancelledAtTheLimit() {
        // A stopped queue holds its jobs; with the queue disabled nothing prints.
        QProcess p;
        p.start("/usr/sbin/cupsdisable", {"-h", m_cups->socketPath(), "ReceiptA"});
        QVERIFY(p.waitForFinished(10000) && p.exitCode() == 0);
        CupsPrinterPort port({Millis(50), Millis(1000)});
        // Earlier tests printed here too, so the size is compared with this value and not with
        // zero.
        const int before = int(m_cups->received("ReceiptA").size());
        try {
            test::runTask(port.sendRaw("ReceiptA", "late\n"), 30000);
            QFAIL("a held job was reported as printed");
        } catch (const PrintError& e) {
            QVERIFY2(e.reason().startsWith("printer \"ReceiptA\" stopped") || e.reason().contains("within"),
                     qPrintable(e.reason()));
        }
        p.start("/usr/sbin/cupsenable", {"-h", m_cups->socketPath(), "ReceiptA"});
        QVERIFY(p.waitForFinished(10000) && p.exitCode() == 0);
        QTest::qWait(1500);
        // cancelled, so it does not come out once the queue runs again
        QCOMPARE(int(m_cups->received("ReceiptA").size()), before);
    }

    void noServerNoList() {
        // Copied into a QByteArray because cupsServer() returns a pointer to CUPS's own buffer,
        // which the next call overwrites.
        const QByteArray saved = cupsServer();
        cupsSetServer("/nonexistent/cups.sock");
        CupsPrinterPort port;
        QVERIFY_THROWS_EXCEPTION(PrintError, test::runTask(port.listPrinters()));
        cupsSetServer(saved.constData());
    }

private:
    TimerScheduler m_scheduler;
    SystemClock m_clock;
    std::unique_ptr<test::CupsQueue> m_cups;
};

QTEST_GUILESS_MAIN(TestCupsPrinterPort)
#include "test_cups_printer_port.moc"
