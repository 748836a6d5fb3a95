/*
 * Presents the shared printer choice as Lucky 16's USB printers and prints tickets in two steps,
 * first building the bytes and then sending them. The found and chosen names stay in the base
 * class and are wrapped anew on each call.
 */
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"

namespace vg {

using namespace lucky16;

QList<BluetoothPrinter> UsbL16PrintViewModel::devices() const {
    QList<BluetoothPrinter> out;
    for (const QString& name : foundPrinters())
        out.append({name, PrinterType::Usb});
    return out;
}

std::optional<BluetoothPrinter> UsbL16PrintViewModel::selectedPrinter() const {
    if (!chosenPrinter())
        return std::nullopt;
    return BluetoothPrinter{*chosenPrinter(), PrinterType::Usb};
}

QCoro::Task<> UsbL16PrintViewModel::createAndPrintTicket(TicketJob job, PageContext page,
                                                         NotPrintedNotice notice) {
    QByteArray bytes;
    try {
        // Built before anything is sent, so a ticket that cannot be made ends with the notice and
        // no print attempt.
        bytes = buildTicket(job);
    } catch (const ticket::TicketError& e) {
        notice.tell(e.reason(), page);
        co_return;
    }
    co_await printTicket(bytes, page, notice);
}

} // namespace vg
