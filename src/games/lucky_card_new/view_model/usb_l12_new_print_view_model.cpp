/*
 * Presents the name-based printer list and choice of CardTicketPrinter in this game's own printer
 * type, and gives it the controller and the card labels for a ticket.
 */
#include "games/lucky_card_new/view_model/usb_l12_new_print_view_model.h"

#include "games/lucky_card_new/controller/lucky_card_new_controller.h"

namespace vg {

using namespace lucky_new;

QList<BluetoothPrinter> UsbL12NewPrintViewModel::devices() const {
    QList<BluetoothPrinter> out;
    for (const QString& name : foundPrinters())
        out.append({name, PrinterType::Usb});
    return out;
}

std::optional<BluetoothPrinter> UsbL12NewPrintViewModel::selectedPrinter() const {
    if (!chosenPrinter())
        return std::nullopt;
    return BluetoothPrinter{*chosenPrinter(), PrinterType::Usb};
}

CardTicketPrinter::TicketSource UsbL12NewPrintViewModel::ticketSourceOf(const PageContext& page) {
    const LuckyCardNewController& controller = page.read<LuckyCardNewController>();
    // The label lookup holds a reference to the controller, so the source must not outlive it.
    return {&controller, [&controller](int id) { return getCardLabel(controller.cards(), id); }};
}

} // namespace vg
