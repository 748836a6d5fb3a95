#pragma once

#include "framework/observable.h"
#include "games/triple_chance/model/bluetooth_printer.h"

#include <QList>

#include <optional>

namespace vg {

// Triple Chance's USB receipt printer: the printers of the latest scan and the one chosen for
// the run. Nothing is scanned when it is made.
class UsbPrintTripleCViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    triple_chance::PrinterType printerType() const { return triple_chance::PrinterType::Usb; }
    const QList<triple_chance::BluetoothPrinter>& devices() const { return m_devices; }
    // Once chosen, kept for the rest of the run, across visits.
    const std::optional<triple_chance::BluetoothPrinter>& selectedPrinter() const {
        return m_selectedPrinter;
    }

private:
    QList<triple_chance::BluetoothPrinter> m_devices;
    std::optional<triple_chance::BluetoothPrinter> m_selectedPrinter;
};

} // namespace vg
