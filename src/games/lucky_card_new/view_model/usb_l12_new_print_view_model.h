#pragma once

#include "games/common/ticket/card_ticket_printer.h"
#include "games/lucky_card_new/model/lucky_new_board_models.h"
#include "games/lucky_card_new/model/lucky_new_models.h"

#include <QList>

#include <optional>

namespace vg {

// Lucky Card New's USB receipt printer: the printers of its latest scan and its own choice
// for the run, independent of Lucky 12's, and the ticket of an accepted bet, printed as Lucky
// 12 prints it. Nothing is scanned when it is made.
class UsbL12NewPrintViewModel : public CardTicketPrinter {
    Q_OBJECT
public:
    using CardTicketPrinter::CardTicketPrinter;

    lucky_new::PrinterType printerType() const { return lucky_new::PrinterType::Usb; }
    QList<lucky_new::BluetoothPrinter> devices() const;
    // Once chosen, kept for the rest of the run.
    std::optional<lucky_new::BluetoothPrinter> selectedPrinter() const;

    // The label of the first card with that id ("Unknown" when it has none); none when no card
    // has the id.
    static std::optional<QString> getCardLabel(const QList<lucky_new::GridAllModel>& cards, int gameId) {
        return cardLabelIn(cards, gameId);
    }
    static QByteArray _buildReceiptRow(EscPosGenerator& generator, const QString& label,
                                       const QString& value) {
        return ticket::receiptRow(generator, label, value);
    }
    void _selectDevice(const lucky_new::BluetoothPrinter& printer) { selectPrinter(printer.deviceName); }

protected:
    TicketSource ticketSourceOf(const PageContext& page) override;
};

} // namespace vg
