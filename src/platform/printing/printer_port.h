#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <stdexcept>

namespace vg {

// A print job that did not reach the paper; the message says why, in words for the operator.
class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

// The receipt printers attached to this terminal, by name. One for the application, shared by
// every printing game.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    // The printers that can take a job now. Throws PrintError when the print service cannot
    // be asked.
    virtual QCoro::Task<QStringList> listPrinters() = 0;

    // Sends `bytes` to `printer` unchanged, as one job. Completes once the printer has taken
    // the whole job; throws PrintError naming the reason when it has not.
    virtual QCoro::Task<> sendRaw(QString printer, QByteArray bytes) = 0;
};

} // namespace vg
