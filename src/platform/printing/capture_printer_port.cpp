#include "platform/printing/capture_printer_port.h"

namespace vg {

QCoro::Task<QStringList> CapturePrinterPort::listPrinters() {
    ++m_listCount;
    if (m_listFailure)
        throw PrintError(*m_listFailure);
    // A copy: QCoro's co_return moves from any lvalue, which would empty the list.
    co_return QStringList(m_printers);
}

QCoro::Task<> CapturePrinterPort::sendRaw(QString printer, QByteArray bytes) {
    if (m_jobFailure)
        throw PrintError(*m_jobFailure);
    if (!m_printers.contains(printer))
        throw PrintError(QStringLiteral("printer \"%1\" is not attached").arg(printer));
    m_jobs[printer].append(bytes);
    co_return;
}

int CapturePrinterPort::jobCount() const {
    int n = 0;
    for (const auto& list : m_jobs)
        n += int(list.size());
    return n;
}

} // namespace vg
