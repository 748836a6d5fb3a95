/*
 * Sends raw tickets to CUPS queues and lists those queues without blocking the calling thread. The
 * public coroutines put each blocking step into a function object, and OffThread runs it on the
 * port's pool and resumes the coroutine through the application's event loop. Each step opens its
 * own connection, so no CUPS handle passes between threads. sendRaw submits the job, then
 * alternates between looking at it and sleeping until it ends, the queue stops or the limit is
 * reached. A step's exception is carried back as an exception_ptr and rethrown in the coroutine.
 */
#include "platform/printing/cups_printer_port.h"

#include "framework/environment.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>

#include <cups/cups.h>

#include <coroutine>
#include <exception>
#include <functional>

namespace vg {

namespace {

// Runs `*work` on a worker thread and resumes the waiting coroutine on the application's
// thread. `work` lives in the waiting coroutine, reports through its variables and catches its
// own errors; the awaiter itself owns nothing.
struct OffThread {
    QThreadPool* pool;
    const std::function<void()>* work;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        // Copied to a local so that the worker's lambda holds the pointer itself and does not
        // reach through this awaiter.
        const std::function<void()>* w = work;
        pool->start([w, h] {
            (*w)();
            // Posted only after the work has returned, so the coroutine reads the results without
            // a lock. The resumption is a queued event: it needs a running event loop and may
            // arrive after the pool has finished.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
        });
    }
    void await_resume() const noexcept {}
};

// Where the calling thread's CUPS client looks for its server (cupsSetServer, CUPS_SERVER or
// client.conf); the workers connect there explicitly, as their own defaults may differ.
struct Server {
    QByteArray host;
    int port;
    // Must be called on the caller's thread, before the first co_await, because CUPS keeps these
    // settings per thread. The host is copied into a QByteArray since cupsServer() returns a
    // pointer into CUPS's own storage.
    static Server current() { return {QByteArray(cupsServer()), ippPort()}; }
};

class Connection {
public:
    // Connects in blocking mode and gives up after 30000 ms. When it throws, the destructor does
    // not run, so httpClose always gets a real handle.
    explicit Connection(const Server& s)
        : m_http(httpConnect2(s.host.constData(), s.port, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                              30000, nullptr)) {
        if (!m_http)
            throw PrintError(
                QStringLiteral("the print service at %1 cannot be reached").arg(QString::fromUtf8(s.host)));
    }
    ~Connection() { httpClose(m_http); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* get() const { return m_http; }

private:
    http_t* m_http;
};

// CUPS keeps its last error per thread, so call this on the worker that made the failing call and
// before another CUPS call replaces the text.
QString lastError() {
    return QString::fromUtf8(cupsLastErrorString());
}

QStringList listDestinations(const Server& server) {
    Connection http(server);
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(http.get(), &dests);
    // Zero destinations can mean an empty list or a failure, and the status tells them apart.
    // Values up to IPP_STATUS_OK_CONFLICTING are successes, and "not found" is taken as having no
    // printers.
    if (n == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
        cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        throw PrintError(QStringLiteral("the printers cannot be listed: %1").arg(lastError()));
    QStringList names;
    // An instance is a saved set of options for a queue, not another printer, so entries with one
    // are skipped and each queue name appears once.
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance && !names.contains(QString::fromUtf8(dests[i].name)))
            names.append(QString::fromUtf8(dests[i].name));
    cupsFreeDests(n, dests);
    return names;
}

int submitRaw(const Server& server, const QByteArray& printer, const QByteArray& bytes) {
    Connection http(server);
    // The job is created empty and its document follows in three steps. cupsCreateJob returns 0 on
    // failure, when there is nothing to cancel.
    const int job = cupsCreateJob(http.get(), printer.constData(), "ticket", 0, nullptr);
    if (job <= 0)
        throw PrintError(QStringLiteral("printer \"%1\" did not take the job: %2")
                             .arg(QString::fromUtf8(printer), lastError()));
    // The || chain stops at the first step that fails, so the last error still belongs to that
    // step.
    if (cupsStartDocument(http.get(), printer.constData(), job, "ticket", CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(http.get(), bytes.constData(), size_t(bytes.size())) != HTTP_STATUS_CONTINUE ||
        cupsFinishDocument(http.get(), printer.constData()) > IPP_STATUS_OK_CONFLICTING) {
        // Saved before the cancel below, which is a CUPS call itself and would overwrite the
        // reason. The cancel keeps a half-sent ticket from staying in the queue.
        const QString reason = lastError();
        cupsCancelJob2(http.get(), printer.constData(), job, 0);
        throw PrintError(QStringLiteral("printer \"%1\" did not take the ticket: %2")
                             .arg(QString::fromUtf8(printer), reason));
    }
    return job;
}

// The defaults describe a job still waiting on a working printer, so an attribute missing from the
// answer makes sendRaw look again instead of ending the job.
struct JobLook {
    ipp_jstate_t job = IPP_JSTATE_PENDING;
    ipp_pstate_t printer = IPP_PSTATE_IDLE;
    QString jobMessage;
    QString printerMessage;
};

// Builds a query for just the named attributes. The caller owns the result until it hands it to
// cupsDoRequest, which frees the request whether or not it succeeds.
ipp_t* request(ipp_op_t op, const char* uriName, const char* uri, std::initializer_list<const char*> attrs) {
    ipp_t* req = ippNewRequest(op);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, uriName, nullptr, uri);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(attrs.size()), nullptr,
                  attrs.begin());
    return req;
}

JobLook lookAtJob(const Server& server, const QByteArray& printer, int job) {
    Connection http(server);
    JobLook look;

    char uri[HTTP_MAX_URI];
    // This URI only names the job; the connection opened above decides which server is asked. The
    // buffer is reused for the printer's URI below.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ipp_t* answer = cupsDoRequest(
        http.get(),
        request(IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", uri, {"job-state", "job-printer-state-message"}), "/");
    // Without the job's state there is nothing to follow, so this failure throws. ippDelete
    // accepts the null answer of a failed request.
    if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        ippDelete(answer);
        throw PrintError(QStringLiteral("the state of the job on printer \"%1\" cannot be read: %2")
                             .arg(QString::fromUtf8(printer), lastError()));
    }
    if (ipp_attribute_t* a = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM))
        look.job = ipp_jstate_t(ippGetInteger(a, 0));
    if (ipp_attribute_t* a = ippFindAttribute(answer, "job-printer-state-message", IPP_TAG_TEXT))
        look.jobMessage = QString::fromUtf8(ippGetString(a, 0, nullptr));
    ippDelete(answer);

    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.constData());
    answer = cupsDoRequest(http.get(),
                           request(IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", uri,
                                   {"printer-state", "printer-state-message"}),
                           "/");
    // A failed printer query is tolerated: the look keeps its idle default and the job's own state
    // still decides.
    if (answer && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state", IPP_TAG_ENUM))
            look.printer = ipp_pstate_t(ippGetInteger(a, 0));
        if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-state-message", IPP_TAG_TEXT))
            look.printerMessage = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    ippDelete(answer);
    return look;
}

// A failed connection is swallowed because sendRaw is about to throw the more useful reason, and
// because an exception must not leave a worker's function.
void cancelJob(const Server& server, const QByteArray& printer, int job) {
    try {
        Connection http(server);
        cupsCancelJob2(http.get(), printer.constData(), job, 0);
    } catch (const PrintError&) {
    }
}

QString withReason(const QString& what, const QString& reason) {
    return reason.isEmpty() ? what : what + QStringLiteral(": ") + reason;
}

} // namespace

CupsPrinterPort::CupsPrinterPort() : CupsPrinterPort(Options{}) {}

CupsPrinterPort::CupsPrinterPort(Options options) : m_options(options) {
    m_pool.setMaxThreadCount(2);
}

// Waits for running workers, which use the pool and variables inside suspended coroutines. Their
// queued resumptions can still run after the port is gone, so a coroutine must check before
// touching it again.
CupsPrinterPort::~CupsPrinterPort() {
    m_pool.waitForDone();
}

QCoro::Task<QStringList> CupsPrinterPort::listPrinters() {
    const Server server = Server::current();
    QStringList names;
    std::exception_ptr error;
    const std::function<void()> list = [&] {
        try {
            names = listDestinations(server);
        } catch (...) {
            error = std::current_exception();
        }
    };
    // After this point only locals are used, so the resumption does not depend on the port still
    // existing.
    co_await OffThread{&m_pool, &list};
    if (error)
        std::rethrow_exception(error);
    co_return names;
}

QCoro::Task<> CupsPrinterPort::sendRaw(QString printer, QByteArray bytes) {
    const Server server = Server::current();
    const QByteArray name = printer.toUtf8();
    // Becomes null when the port is destroyed. The pool pointer below may be used only after this
    // has been checked on resuming, and the options are copied so that they outlive the port.
    QPointer<QObject> alive(&m_alive);
    QThreadPool* pool = &m_pool;
    const Options options = m_options;
    ++m_inProgress;
    // Counted down however the job ends, unless the port went first.
    const auto done = qScopeGuard([this, alive] {
        if (alive)
            --m_inProgress;
    });

    int job = 0;
    std::exception_ptr error;
    const std::function<void()> submit = [&] {
        try {
            job = submitRaw(server, name, bytes);
        } catch (...) {
            error = std::current_exception();
        }
    };
    co_await OffThread{pool, &submit};
    if (error)
        std::rethrow_exception(error);

    JobLook look;
    const std::function<void()> lookAt = [&] {
        try {
            look = lookAtJob(server, name, job);
        } catch (...) {
            error = std::current_exception();
        }
    };
    const std::function<void()> cancel = [&] { cancelJob(server, name, job); };
    Millis waited{0};
    for (;;) {
        // Checked before the pool is used, since the port may have gone during the submit or the
        // sleep. The check after the look covers the same risk for the cancel.
        if (!alive)
            throw PrintError(
                QStringLiteral("printing stopped before printer \"%1\" finished the job").arg(printer));
        co_await OffThread{pool, &lookAt};
        if (error)
            std::rethrow_exception(error);
        if (!alive)
            throw PrintError(
                QStringLiteral("printing stopped before printer \"%1\" finished the job").arg(printer));

        // Final states are handled before the limit, so a job found completed on the last look
        // counts as printed. Pending, held and processing jobs fall through to the checks below.
        switch (look.job) {
        case IPP_JSTATE_COMPLETED:
            co_return;
        case IPP_JSTATE_ABORTED:
            throw PrintError(
                withReason(QStringLiteral("printer \"%1\" aborted the job").arg(printer), look.jobMessage));
        case IPP_JSTATE_CANCELED:
            throw PrintError(withReason(
                QStringLiteral("the job on printer \"%1\" was cancelled").arg(printer), look.jobMessage));
        default:
            break;
        }
        // A stopped queue keeps the job until someone restarts it: report it now rather than
        // let the ticket come out at some later time.
        const bool stopped = look.printer == IPP_PSTATE_STOPPED || look.job == IPP_JSTATE_STOPPED;
        // Only the sleeps are counted, not the time the looks take. With 250 ms and 30000 ms, the
        // first look sees 0 and the one after 120 sleeps sees 30000 and is late.
        const bool late = waited >= options.jobLimit;
        if (stopped || late) {
            // Cancelled before the error is thrown, so that the ticket does not print after the
            // caller has been told it failed.
            co_await OffThread{pool, &cancel};
            if (stopped)
                throw PrintError(
                    withReason(QStringLiteral("printer \"%1\" stopped").arg(printer),
                               look.printerMessage.isEmpty() ? look.jobMessage : look.printerMessage));
            throw PrintError(withReason(QStringLiteral("printer \"%1\" did not print the job within %2 s")
                                            .arg(printer)
                                            .arg(options.jobLimit.count() / 1000),
                                        look.printerMessage));
        }
        co_await env().scheduler->sleep(options.pollInterval);
        waited += options.pollInterval;
    }
}

} // namespace vg
