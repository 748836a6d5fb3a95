#pragma once

#include "games/common/ticket/card_ticket.h"
#include "helper/network/json_map.h"
#include "platform/printing/esc_pos_generator.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vg::triple_chance {

struct TcTicketBet {
    QString gameId; // as stored: "7" on wheel 1, "07" on wheel 2, "007" on wheel 3
    qint64 amount = 0;
};

// Everything one Triple Chance ticket prints.
struct TcTicket {
    QString terminal;   // the signed-in user's name
    QString gameId;     // the draw's number
    QString ticketId;   // decimal digits, leading zeros kept
    QString drawTime;   // "hh:mm AM"
    QString ticketTime; // already written as "dd-MM-yyyy hh:mm AM"
    QList<TcTicketBet> bets;

    qint64 totalPoints() const;
};

// "game_id" of a bet entry in its stored form: an integer as its digits, a text unchanged.
// Throws ticket::TicketError when it is neither.
QString betNumberText(const JsonMap& bet);

// The ticket of an accepted bet; the ticket time is printed in the clock time its text
// carries. Throws ticket::TicketError naming what could not be read.
TcTicket readTcTicket(const ticket::TicketInputs& in);

// One label row: the label and " :" in 5 units, the value in 7, both left-aligned and plain.
QByteArray receiptRow(EscPosGenerator& generator, const QString& label, const QString& value);

// The ticket's bytes from the code table to the closing line; the cut is added by the sending.
QByteArray buildTcTicket(const TcTicket& ticket, int cp1252Table = EscPosGenerator::kCp1252Table);

} // namespace vg::triple_chance
