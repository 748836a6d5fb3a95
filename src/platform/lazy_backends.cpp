/*
 * Forwards audio and printing calls to backends that MadeOnce creates on first use. prepare() only
 * triggers that creation early and drops the failure text; MadeOnce keeps it, so the first real
 * call still throws with the reason.
 */
#include "platform/lazy_backends.h"

namespace vg {

void LazyAudioBackend::prepare() {
    std::string failure;
    m_backend.get(failure);
}

std::unique_ptr<AudioPlayer> LazyAudioBackend::createPlayer() {
    std::string failure;
    AudioBackend* backend = m_backend.get(failure);
    if (!backend)
        throw AudioError("sound is not available: " + failure);
    return backend->createPlayer();
}

void LazyPrinterPort::prepare() {
    std::string failure;
    m_port.get(failure);
}

PrinterPort& LazyPrinterPort::port() {
    std::string failure;
    PrinterPort* port = m_port.get(failure);
    if (!port)
        throw PrintError(
            QStringLiteral("the print service is not available: %1").arg(QString::fromStdString(failure)));
    return *port;
}

QCoro::Task<QStringList> LazyPrinterPort::listPrinters() {
    // port() runs inside the coroutine, so its PrintError reaches the caller when the task is
    // awaited, not from the call itself.
    co_return co_await port().listPrinters();
}

QCoro::Task<> LazyPrinterPort::sendRaw(QString printer, QByteArray bytes) {
    co_await port().sendRaw(printer, bytes);
}

} // namespace vg
