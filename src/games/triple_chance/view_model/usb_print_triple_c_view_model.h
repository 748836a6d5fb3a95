#pragma once

#include "games/triple_chance/model/bluetooth_printer.h"
#include "games/triple_chance/ticket/tc_ticket_printer.h"

#include <QList>

#include <optional>

namespace vg {

// Triple Chance's USB receipt printer: the printers of the latest scan and its own choice for
// the run, apart from the card games', and the ticket of an accepted bet. Nothing is scanned
// when it is made.
class UsbPrintTripleCViewModel : public TcTicketPrinter {
    Q_OBJECT
public:
    using TcTicketPrinter::TcTicketPrinter;

    triple_chance::PrinterType printerType() const { return triple_chance::PrinterType::Usb; }
    QList<triple_chance::BluetoothPrinter> devices() const {
        QList<triple_chance::BluetoothPrinter> out;
        for (const QString& name : foundPrinters())
            out.append({name, triple_chance::PrinterType::Usb});
        return out;
    }
    // Once chosen, kept for the rest of the run, across visits.
    std::optional<triple_chance::BluetoothPrinter> selectedPrinter() const {
        if (!chosenPrinter())
            return std::nullopt;
        return triple_chance::BluetoothPrinter{*chosenPrinter(), triple_chance::PrinterType::Usb};
    }
    void _selectDevice(const triple_chance::BluetoothPrinter& printer) { selectPrinter(printer.name); }
};

} // namespace vg
