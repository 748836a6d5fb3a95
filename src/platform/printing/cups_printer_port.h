#pragma once

#include "framework/scheduler.h"
#include "platform/printing/printer_port.h"

#include <QObject>
#include <QThreadPool>

namespace vg {

// Receipt printers as the local CUPS server lists them. A ticket is one raw job; the port
// follows the job to its end and fails it when it is aborted or cancelled, when the printer
// stops, or when it has not printed within the limit. CUPS calls block, so they run on worker
// threads and the caller's thread only waits (through the environment's scheduler between
// looks at the job).
class CupsPrinterPort final : public PrinterPort {
public:
    struct Options {
        Millis pollInterval{250};
        // A job still unprinted after this long is cancelled and reported.
        Millis jobLimit{30000};
    };

    CupsPrinterPort();
    explicit CupsPrinterPort(Options options);
    ~CupsPrinterPort() override;

    QCoro::Task<QStringList> listPrinters() override;
    QCoro::Task<> sendRaw(QString printer, QByteArray bytes) override;

    // Jobs sent and not yet at their end (printed, failed or given up on).
    int jobsInProgress() const { return m_inProgress; }

private:
    Options m_options;
    QThreadPool m_pool;
    // Gone with the port: a job being followed ends instead of touching it.
    QObject m_alive;
    int m_inProgress = 0;
};

} // namespace vg
