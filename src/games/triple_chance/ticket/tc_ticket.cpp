/*
 * Turns an accepted bet into the bytes of a printed receipt, in two steps. readTcTicket first
 * gathers and checks the values, throwing ticket::TicketError before any byte is made.
 * buildTcTicket then appends heading, labelled rows, bet table, barcode and closing line; the
 * order of appending is the order on paper.
 */
#include "games/triple_chance/ticket/tc_ticket.h"

#include <QJsonValue>

#include <cmath>

namespace vg::triple_chance {

namespace {

const PosStyles kCentred{PosAlign::Center, false};

// The six cells of one bet row: three bets, a missing one as two empty cells.
QList<PosColumn> betRow(const QList<TcTicketBet>& bets, qsizetype first) {
    // Positions past the end give empty cells and not fewer columns, so a row keeps six cells of
    // width 2 and lines up under the header. With 4 bets, the row starting at 3 has one bet and
    // four empty cells.
    QList<PosColumn> cells;
    for (qsizetype i = first; i < first + 3; ++i) {
        const bool has = i < bets.size();
        cells.append({has ? bets[i].gameId : QString(), 2, kCentred});
        cells.append({has ? QString::number(bets[i].amount) : QString(), 2, kCentred});
    }
    return cells;
}

} // namespace

// Summed anew at each call and not stored, so it follows `bets`. readTcTicket runs the same sum
// beforehand, so one that is refused fails there.
qint64 TcTicket::totalPoints() const {
    return ticket::totalPointsOf(bets);
}

QString betNumberText(const JsonMap& bet) {
    const QJsonValue v = bet.value(QStringLiteral("game_id")).json();
    if (v.isString())
        return v.toString();
    // The limit lies just under 2^53 (9007199254740992), up to which a double holds whole numbers
    // exactly. 7 gives "7" and 7.5 is refused. A number cannot carry leading zeros, so "007" keeps
    // them only by arriving as a text.
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= 9.0e15)
            return QString::number(v.toInteger(qint64(d)));
    }
    throw ticket::TicketError(QStringLiteral("a bet has no number"));
}

TcTicket readTcTicket(const ticket::TicketInputs& in) {
    TcTicket t;
    t.terminal = in.terminal;
    t.gameId = ticket::answerText(in.answer, QStringLiteral("period_no"));
    t.ticketId = ticket::ticketIdText(in.answer);
    t.drawTime = in.drawTime;
    const QJsonValue time = in.answer.value(QStringLiteral("ticket_time"));
    if (!time.isString())
        throw ticket::TicketError(QStringLiteral("the answer has no ticket time"));
    t.ticketTime = ticket::ticketTimeText(time.toString(), ticket::TicketTimeZone::AsWritten);
    for (const JsonMap& bet : in.bets)
        t.bets.append({betNumberText(bet), ticket::betAmount(bet)});
    ticket::totalPointsOf(t.bets); // refused here, not half-way through the printing
    return t;
}

// The widths 5 and 7 add up to 12, the same total as the six cells of a bet row.
QByteArray receiptRow(EscPosGenerator& generator, const QString& label, const QString& value) {
    return generator.row({{label + QStringLiteral(" :"), 5, {}}, {value, 7, {}}});
}

QByteArray buildTcTicket(const TcTicket& ticket, int cp1252Table) {
    // The code table is selected before any text, so that the texts after it are printed with that
    // table.
    EscPosGenerator g(cp1252Table);
    QByteArray out = g.codeTable();
    out += g.text(QStringLiteral("For Amusement Only"), {PosAlign::Center, true});
    out += g.text(QStringLiteral("VORTA MIRUN GAME"), {PosAlign::Center, true, 2, 2});
    out += g.rule();
    out += receiptRow(g, QStringLiteral("Game Name"), QStringLiteral("Duzoze Dozide Vuv"));
    out += receiptRow(g, QStringLiteral("Terminal"), ticket.terminal);
    out += receiptRow(g, QStringLiteral("Game ID"), ticket.gameId);
    out += receiptRow(g, QStringLiteral("Ticket ID"), ticket.ticketId);
    out += receiptRow(g, QStringLiteral("Draw Time"), ticket.drawTime);
    out += receiptRow(g, QStringLiteral("Ticket Time"), ticket.ticketTime);
    out += receiptRow(g, QStringLiteral("Total Points"), QString::number(ticket.totalPoints()));
    out += g.rule();

    QList<PosColumn> head;
    for (int i = 0; i < 3; ++i) {
        head.append({QStringLiteral("Items"), 2, kCentred});
        head.append({QStringLiteral("Point"), 2, kCentred});
    }
    out += g.row(head);
    out += g.rule();
    // 7 bets give rows starting at 0, 3 and 6. Without bets the loop adds nothing and only the
    // header stands between the rules.
    for (qsizetype i = 0; i < ticket.bets.size(); i += 3)
        out += g.row(betRow(ticket.bets, i));
    out += g.rule();

    // The id consists of decimal digits, so Latin-1 gives one byte for each and leading zeros
    // reach the barcode too.
    out += g.barcode39(ticket.ticketId.toLatin1());
    out += g.feed(1);
    out += g.text(QStringLiteral("**Ticket not for sale**"), kCentred);
    return out;
}

} // namespace vg::triple_chance
