#pragma once

#include "games/common/ticket/card_ticket_printer.h"
#include "games/lucky_card_12/model/bluetooth_printer.h"
#include "games/lucky_card_12/model/lucky12_board_models.h"

#include <QList>

#include <optional>

namespace vg {

// Lucky 12's USB receipt printer: the printers of the latest scan, the one chosen for the run,
// and the ticket of an accepted bet. Nothing is scanned when it is made.
class UsbL12PrintViewModel : public CardTicketPrinter {
    Q_OBJECT
public:
    using CardTicketPrinter::CardTicketPrinter;

    lucky12::PrinterType printerType() const { return lucky12::PrinterType::Usb; }
    QList<lucky12::BluetoothPrinter> devices() const;
    // Once chosen, kept for the rest of the run.
    std::optional<lucky12::BluetoothPrinter> selectedPrinter() const;

    // The label of the first card with that id ("Unknown" when it has none); none when no card
    // has the id.
    static std::optional<QString> getCardLabel(const QList<lucky12::GridAllModel>& cards, int gameId) {
        return cardLabelIn(cards, gameId);
    }
    static QByteArray _buildReceiptRow(EscPosGenerator& generator, const QString& label,
                                       const QString& value) {
        return ticket::receiptRow(generator, label, value);
    }
    void _selectDevice(const lucky12::BluetoothPrinter& printer) { selectPrinter(printer.deviceName); }

protected:
    TicketSource ticketSourceOf(const PageContext& page) override;
};

} // namespace vg
