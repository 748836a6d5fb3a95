#pragma once

#include "framework/observable.h"
#include "games/lucky_card_16/model/bluetooth_printer.h"

#include <QList>

#include <optional>

namespace vg {

// Lucky 16's USB receipt printer: the printers of the latest scan and the one chosen for the
// run. Nothing is scanned when it is made.
class UsbL16PrintViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    lucky16::PrinterType printerType() const { return lucky16::PrinterType::Usb; }
    const QList<lucky16::BluetoothPrinter>& devices() const { return m_devices; }
    // Once chosen, kept for the rest of the run, across visits.
    const std::optional<lucky16::BluetoothPrinter>& selectedPrinter() const { return m_selectedPrinter; }

private:
    QList<lucky16::BluetoothPrinter> m_devices;
    std::optional<lucky16::BluetoothPrinter> m_selectedPrinter;
};

} // namespace vg
