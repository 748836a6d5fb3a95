#pragma once

#include "games/common/ticket/card_ticket.h"
#include "games/lucky_card_16/model/lucky16_board_models.h"
#include "helper/network/json_map.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace vg::lucky16 {

// Everything one hand-over prints, taken when the ticket is handed over: a later sale, a
// re-print or a cleared board never reaches a ticket or a PDF copy already under way.
struct TicketJob {
    QJsonObject ticket;        // "period_no", "ticket_id", "ticket_time"
    QList<JsonMap> bets;       // {"game_id", "amount"}, as handed over
    QList<GridAllModel> cards; // the game's card table
    QString terminal;          // the signed-in user's name
    QString drawTime;          // the running round's draw time, "hh:mm a"

    // The card of a bet; none when its "game_id" names no card.
    std::optional<GridAllModel> cardOf(const JsonMap& bet) const;
    // The text form of a ticket field ("null" when missing).
    QString field(const QString& key) const;
    // The bets' points added up ("amount" values that are not whole numbers count as written).
    QString totalPointsText() const;
};

const ticket::CardTicketLayout& ticketLayout();

// The receipt's bytes, from the code table to the Code 39 of the ticket id; throws
// ticket::TicketError when the ticket cannot be made (a card id that names no card, points that
// are not whole, a ticket time that is no ISO 8601 date-time, a ticket id that is not digits).
QByteArray buildTicket(const TicketJob& job);

} // namespace vg::lucky16
