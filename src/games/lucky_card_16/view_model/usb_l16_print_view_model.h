#pragma once

#include "games/common/ticket/card_ticket_printer.h"
#include "games/common/ticket/printer_choice_view_model.h"
#include "games/lucky_card_16/model/bluetooth_printer.h"
#include "games/lucky_card_16/model/lucky16_board_models.h"
#include "games/lucky_card_16/ticket/lucky16_ticket.h"

#include <QList>

#include <optional>

namespace vg {

// Lucky 16's USB receipt printer: the printers of the latest scan, the one chosen for the run
// (across visits) and the receipt of a handed-over ticket. Nothing is scanned when it is made.
class UsbL16PrintViewModel : public PrinterChoiceViewModel {
    Q_OBJECT
public:
    using PrinterChoiceViewModel::PrinterChoiceViewModel;

    lucky16::PrinterType printerType() const { return lucky16::PrinterType::Usb; }
    QList<lucky16::BluetoothPrinter> devices() const;
    // Once chosen, kept for the rest of the run, across visits.
    std::optional<lucky16::BluetoothPrinter> selectedPrinter() const;
    void _selectDevice(const lucky16::BluetoothPrinter& printer) { selectPrinter(printer.name); }

    // Builds the receipt of `job` and sends it to the chosen printer. A ticket that cannot be
    // made or sent is reported through `notice`; nothing else changes.
    QCoro::Task<> createAndPrintTicket(lucky16::TicketJob job, PageContext page,
                                       NotPrintedNotice notice = {});

    // The label of the first card with that id ("Unknown" when it has none); none when no card
    // has the id.
    static std::optional<QString> getCardLabel(const QList<lucky16::GridAllModel>& cards, int gameId) {
        return CardTicketPrinter::cardLabelIn(cards, gameId);
    }
    static QByteArray _buildReceiptRow(EscPosGenerator& generator, const QString& label,
                                       const QString& value) {
        return ticket::receiptRow(generator, label, value);
    }
};

} // namespace vg
