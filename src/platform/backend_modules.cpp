/*
 * Loads backends from shared libraries at run time: resolve() finds a module's entry point, and
 * the loader calls it with kHost and takes ownership of what it returns. A failure comes back from
 * resolve() as text, which the loader throws as its own error type.
 */
#include "platform/backend_modules.h"

#include "framework/environment.h"

#include <QCoreApplication>
#include <QLibrary>

namespace vg {

namespace {

// Has static lifetime because a module keeps the pointer after its entry point returns.
const ModuleHost kHost{&env};

// The module's entry point; loaded modules stay loaded for the run.
QFunctionPointer resolve(const QString& path, const char* entry, QString& failure) {
    // Destroying a QLibrary does not unload it, so the returned function pointer outlives this
    // local.
    QLibrary library(path);
    if (!library.load()) {
        failure = library.errorString();
        return nullptr;
    }
    QFunctionPointer f = library.resolve(entry);
    if (!f)
        failure = library.errorString();
    return f;
}

} // namespace

QString modulePath(const QString& name) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

std::unique_ptr<AudioBackend> loadAudioModule(const QString& path) {
    QString failure;
    auto make = reinterpret_cast<VgMakeAudioBackend>(resolve(path, "vg_make_audio_backend", failure));
    if (!make)
        throw AudioError(failure.toStdString());
    // An entry point that returns null yields an empty pointer here, not an exception.
    return std::unique_ptr<AudioBackend>(make(&kHost));
}

std::unique_ptr<PrinterPort> loadPrinterModule(const QString& path) {
    QString failure;
    auto make = reinterpret_cast<VgMakePrinterPort>(resolve(path, "vg_make_printer_port", failure));
    if (!make)
        throw PrintError(failure);
    return std::unique_ptr<PrinterPort>(make(&kHost));
}

} // namespace vg
