/*
 * Prepares a ticket's content for the receipt and the PDF copy. The receipt goes through
 * buildTicket, which throws on bad data, while the lookups and totals of TicketJob fall back to
 * something that can still be shown.
 */
#include "games/lucky_card_16/ticket/lucky16_ticket.h"

#include "games/common/ticket/card_ticket_printer.h"
#include "shell/model/json_text.h"

namespace vg::lucky16 {

std::optional<GridAllModel> TicketJob::cardOf(const JsonMap& bet) const {
    int id = 0;
    try {
        id = ticket::betGameId(bet);
    } catch (const ticket::TicketError&) {
        // An unreadable "game_id" counts as no card, so the caller can still show the bet.
        return std::nullopt;
    }
    for (const GridAllModel& card : cards)
        if (card.id == id)
            return card;
    return std::nullopt;
}

QString TicketJob::field(const QString& key) const {
    return jsonTextForm(ticket.value(key));
}

QString TicketJob::totalPointsText() const {
    qint64 whole = 0;
    double sum = 0;
    bool exact = true;
    for (const JsonMap& bet : bets) {
        // The floating sum runs over all bets, even after the exact one is given up, so it is
        // complete when needed.
        sum += bet.value(QStringLiteral("amount")).json().toDouble();
        if (!exact)
            continue;
        try {
            // The builtin returns true on overflow, which ends exact counting just as a non-whole
            // amount does. Amounts 10 and 20 give 30 from the integers; 10 and 2.5 fall back to
            // the sum 12.5.
            exact = !__builtin_add_overflow(whole, ticket::betAmount(bet), &whole);
        } catch (const ticket::TicketError&) {
            exact = false;
        }
    }
    return exact ? QString::number(whole) : jsonTextForm(QJsonValue(sum));
}

const ticket::CardTicketLayout& ticketLayout() {
    static const ticket::CardTicketLayout layout{QStringLiteral("ZENTRIX 16 CARDS LIVE"),
                                                 QStringLiteral("Lucky 16 Game"),
                                                 ticket::TicketTimeZone::AsWritten};
    return layout;
}

QByteArray buildTicket(const TicketJob& job) {
    const ticket::TicketInputs in{job.ticket, job.bets, job.terminal, job.drawTime};
    const ticket::CardTicket t = ticket::readCardTicket(
        in, ticketLayout(), [&job](int id) { return CardTicketPrinter::cardLabelIn(job.cards, id); });
    return ticket::buildCardTicket(ticketLayout(), t);
}

} // namespace vg::lucky16
