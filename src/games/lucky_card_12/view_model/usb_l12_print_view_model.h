#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/model/bluetooth_printer.h"

#include <QList>

#include <optional>

namespace vg {

// Lucky 12's USB receipt printer: the printers of the latest scan and the one chosen for the
// run. Nothing is scanned when it is made.
class UsbL12PrintViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    lucky12::PrinterType printerType() const { return lucky12::PrinterType::Usb; }
    const QList<lucky12::BluetoothPrinter>& devices() const { return m_devices; }
    // Once chosen, kept for the rest of the run.
    const std::optional<lucky12::BluetoothPrinter>& selectedPrinter() const { return m_selectedPrinter; }

private:
    QList<lucky12::BluetoothPrinter> m_devices;
    std::optional<lucky12::BluetoothPrinter> m_selectedPrinter;
};

} // namespace vg
