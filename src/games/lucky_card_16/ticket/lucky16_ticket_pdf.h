#pragma once

#include "games/lucky_card_16/ticket/lucky16_ticket.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace vg::lucky16 {

// The PDF copy of a ticket: one A4 page, 2 cm margins, the title, the ticket's label/value
// lines ("Ticket Time" as received), the table of bets two a row with their card icons, and the
// Code 128 of the ticket id. A card without an icon shows its label; a bet naming no card, its
// "game_id".
QByteArray buildTicketPdf(const TicketJob& job);

// The copy's file name: the milliseconds since the epoch, then ".pdf".
QString pdfFileName(const QDateTime& now);

} // namespace vg::lucky16
