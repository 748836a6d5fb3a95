/*
 * Connects the game page with the ticket: it collects bets, draw time and user name, has the bytes
 * built and passes them to the inherited printTicket. Collecting and building run without
 * suspension before the single co_await, and a ticket or lookup error on the way ends in a notice,
 * with nothing printed.
 */
#include "games/triple_chance/ticket/tc_ticket_printer.h"

#include "games/triple_chance/controller/triple_chance_controller.h"
#include "games/triple_chance/ticket/tc_ticket.h"
#include "shell/view_model/profile_view_model.h"

namespace vg {

QCoro::Task<> TcTicketPrinter::createAndPrintTicket(QJsonObject answer, PageContext page,
                                                    NotPrintedNotice notice) {
    QByteArray bytes;
    try {
        // These references are used only inside this block. The page may close while the printing
        // is awaited, whereas `bytes` belongs to the coroutine and stays valid.
        const TripleChanceController& controller = page.read<TripleChanceController>();
        const ProfileViewModel& profile = page.read<ProfileViewModel>();
        // Read before anything is awaited: the next hand-over replaces these bets.
        const ticket::TicketInputs in{answer, controller.printBets(), profile.userName(),
                                      controller.nextDrawTimeFormatted()};
        bytes = triple_chance::buildTcTicket(triple_chance::readTcTicket(in));
    } catch (const ticket::TicketError& e) {
        notice.tell(e.reason(), page);
        co_return;
    } catch (const LookupError&) {
        notice.tell(QStringLiteral("the game page was closed before the ticket was made"), page);
        co_return;
    }
    co_await printTicket(bytes, page, notice);
}

QByteArray TcTicketPrinter::_buildReceiptRow(EscPosGenerator& generator, const QString& label,
                                             const QString& value) {
    return triple_chance::receiptRow(generator, label, value);
}

} // namespace vg
