/*
 * Presents the base class's plain printer names as USB printer records and tells it which
 * controller's cards to print from.
 */
#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"

namespace vg {

using namespace lucky12;

QList<BluetoothPrinter> UsbL12PrintViewModel::devices() const {
    QList<BluetoothPrinter> out;
    for (const QString& name : foundPrinters())
        out.append({name, PrinterType::Usb});
    return out;
}

std::optional<BluetoothPrinter> UsbL12PrintViewModel::selectedPrinter() const {
    if (!chosenPrinter())
        return std::nullopt;
    return BluetoothPrinter{*chosenPrinter(), PrinterType::Usb};
}

CardTicketPrinter::TicketSource UsbL12PrintViewModel::ticketSourceOf(const PageContext& page) {
    const Lucky12Controller& controller = page.read<Lucky12Controller>();
    // The source holds the controller's address and a lambda that refers to it, so it must not be
    // used after that controller is gone.
    return {&controller, [&controller](int id) { return getCardLabel(controller.cards(), id); }};
}

} // namespace vg
