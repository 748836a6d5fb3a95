#pragma once

#include <QString>

namespace vg::lucky12 {

enum class PrinterType { Usb };

// A receipt printer found by a scan.
struct BluetoothPrinter {
    QString deviceName; // the name the platform lists it under, also the name it is opened by
    PrinterType printerType = PrinterType::Usb;

    bool operator==(const BluetoothPrinter&) const = default;
};

} // namespace vg::lucky12
