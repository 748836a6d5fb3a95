/*
 * Carries an accepted bet from the board to the printer. The controller first hands the bets to
 * the board, then starts the printer's coroutine, which reads them back, builds all the bytes and
 * only then waits on printing. A failed lookup or an unusable ticket ends in a notice and nothing
 * is sent.
 */
#include "games/common/ticket/card_ticket_printer.h"

#include "framework/async.h"
#include "games/common/card_board/card_board_controller.h"
#include "shell/view_model/profile_view_model.h"

namespace vg {

namespace {

const QString kPageClosed = QStringLiteral("the game page was closed before the ticket was made");

} // namespace

const ticket::CardTicketLayout& CardTicketPrinter::ticketLayout() {
    static const ticket::CardTicketLayout layout{QStringLiteral("VORTA MIRUN GAME 12 CARDS LIVE"),
                                                 QStringLiteral("MIRUN JOKER"), ticket::TicketTimeZone::Utc};
    return layout;
}

// The answer, page and notice are taken by value because the coroutine can outlive the caller that
// detached it.
QCoro::Task<> CardTicketPrinter::createAndPrintTicket(QJsonObject answer, PageContext page,
                                                      NotPrintedNotice notice) {
    // Declared outside the try so that printing, which may suspend, runs after it: the handlers
    // below cover just the making of the ticket.
    QByteArray bytes;
    try {
        const TicketSource source = ticketSourceOf(page);
        const ProfileViewModel& profile = page.read<ProfileViewModel>();
        // Read now: the draw time is that of the round under way while the ticket is made.
        const ticket::TicketInputs in{answer, source.board->printBets(), profile.userName(),
                                      source.board->nextDrawTimeFormatted()};
        const ticket::CardTicket t = ticket::readCardTicket(in, ticketLayout(), source.labelOf);
        bytes = ticket::buildCardTicket(ticketLayout(), t);
    } catch (const ticket::TicketError& e) {
        notice.tell(e.reason(), page);
        co_return;
    } catch (const LookupError&) {
        notice.tell(kPageClosed, page);
        co_return;
    }
    co_await printTicket(bytes, page, notice);
}

// Both lookups share one try, so a missing board or printer gives the same page-closed notice and
// no ticket is started. The detached task runs straight away up to its first wait, which comes
// after the ticket's bytes are built.
void CardPrintingController::handleReceiptPrinting(const QJsonObject& answer, QList<JsonMap> bets,
                                                   PageContext page) {
    notifyListeners();
    const NotPrintedNotice notice = NotPrintedNotice::afterBetToast();
    CardTicketPrinter* printer = nullptr;
    try {
        CardBoardController& controller = boardOf(page);
        controller.clearBetL12Printing();
        controller.setBetL12Printing(bets);
        controller.clearBetAfterPrint();
        printer = &printerOf(page);
    } catch (const LookupError&) {
        notice.tell(kPageClosed, page);
        return;
    }
    // The ticket is made at once from the entries just copied, before anything can replace them.
    detach(printer->createAndPrintTicket(answer, page, notice));
}

} // namespace vg
