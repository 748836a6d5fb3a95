/*
 * Exports an unmangled factory that passes on the host before building the port.
 */
#include "platform/backend_modules.h"
#include "platform/printing/cups_printer_port.h"

extern "C" Q_DECL_EXPORT vg::PrinterPort* vg_make_printer_port(const vg::ModuleHost* host) {
    vg::setModuleHost(host);
    return new vg::CupsPrinterPort;
}
