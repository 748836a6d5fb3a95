#pragma once

#include <QString>

namespace vg::lucky16 {

enum class PrinterType { Usb };

// A receipt printer found by a scan.
struct BluetoothPrinter {
    QString name; // the name discovery reports, also the name it is opened by
    PrinterType type = PrinterType::Usb;

    bool operator==(const BluetoothPrinter&) const = default;
};

} // namespace vg::lucky16
