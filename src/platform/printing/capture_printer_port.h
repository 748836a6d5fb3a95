#pragma once

#include "platform/printing/printer_port.h"

#include <QHash>
#include <QList>

#include <optional>

namespace vg {

// A printer port without printers behind it: a fixed list of names, and the bytes of every job
// kept per printer. It can be made to fail its jobs or its listing.
class CapturePrinterPort final : public PrinterPort {
public:
    explicit CapturePrinterPort(QStringList printers = {}) : m_printers(std::move(printers)) {}

    void setPrinters(QStringList printers) { m_printers = std::move(printers); }
    // Every job from now on fails with `reason`; none clears it.
    void failJobs(std::optional<QString> reason) { m_jobFailure = std::move(reason); }
    // Listing fails with `reason`; none clears it.
    void failListing(std::optional<QString> reason) { m_listFailure = std::move(reason); }

    QCoro::Task<QStringList> listPrinters() override;
    QCoro::Task<> sendRaw(QString printer, QByteArray bytes) override;

    // The jobs that `printer` has taken, oldest first.
    QList<QByteArray> jobs(const QString& printer) const { return m_jobs.value(printer); }
    int jobCount() const;
    int listCount() const { return m_listCount; }

private:
    QStringList m_printers;
    std::optional<QString> m_jobFailure;
    std::optional<QString> m_listFailure;
    QHash<QString, QList<QByteArray>> m_jobs;
    int m_listCount = 0;
};

} // namespace vg
