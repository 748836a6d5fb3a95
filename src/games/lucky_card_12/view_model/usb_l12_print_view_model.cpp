#include "games/lucky_card_12/view_model/usb_l12_print_view_model.h"

#include "games/lucky_card_12/controller/lucky12_controller.h"
#include "shell/view_model/profile_view_model.h"

namespace vg {

using namespace lucky12;

const ticket::CardTicketLayout& UsbL12PrintViewModel::ticketLayout() {
    static const ticket::CardTicketLayout layout{QStringLiteral("VORTA MIRUN GAME 12 CARDS LIVE"),
                                                 QStringLiteral("MIRUN JOKER"), ticket::TicketTimeZone::Utc};
    return layout;
}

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

std::optional<QString> UsbL12PrintViewModel::getCardLabel(const QList<GridAllModel>& cards, int gameId) {
    for (const GridAllModel& card : cards)
        if (card.id == gameId)
            return card.label.isEmpty() ? QStringLiteral("Unknown") : card.label;
    return std::nullopt;
}

QByteArray UsbL12PrintViewModel::_buildReceiptRow(EscPosGenerator& generator, const QString& label,
                                                  const QString& value) {
    return ticket::receiptRow(generator, label, value);
}

QCoro::Task<> UsbL12PrintViewModel::createAndPrintTicket(QJsonObject answer, PageContext page) {
    QByteArray bytes;
    try {
        const Lucky12Controller& controller = page.read<Lucky12Controller>();
        const ProfileViewModel& profile = page.read<ProfileViewModel>();
        // Read now: the draw time is that of the round under way while the ticket is made.
        const ticket::TicketInputs in{answer, controller.printBets(), profile.userName(),
                                      controller.nextDrawTimeFormatted()};
        const ticket::CardTicket t = ticket::readCardTicket(
            in, ticketLayout(), [&controller](int id) { return getCardLabel(controller.cards(), id); });
        bytes = ticket::buildCardTicket(ticketLayout(), t);
    } catch (const ticket::TicketError& e) {
        tellNotPrinted(e.reason(), page);
        co_return;
    } catch (const LookupError&) {
        tellNotPrinted(QStringLiteral("the game page was closed before the ticket was made"), page);
        co_return;
    }
    co_await printTicket(bytes, page);
}

} // namespace vg
