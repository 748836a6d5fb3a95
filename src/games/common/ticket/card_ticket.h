#pragma once

#include "helper/network/json_map.h"
#include "platform/printing/esc_pos_generator.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace vg::ticket {

// A ticket that cannot be made from what it was given; the message says what was wrong.
class TicketError : public std::runtime_error {
public:
    explicit TicketError(const QString& reason) : std::runtime_error(reason.toStdString()) {}
    QString reason() const { return QString::fromStdString(what()); }
};

// How a ticket time that names its zone or offset is printed.
enum class TicketTimeZone {
    Utc,       // converted to UTC
    AsWritten, // the clock time the text carries
};

// What differs between the card games' tickets.
struct CardTicketLayout {
    QString title;
    QString gameName;
    TicketTimeZone ticketTimeZone = TicketTimeZone::Utc;
};

// The sum of the bets' points; a ticket whose total no number holds is refused.
template <class Bets> qint64 totalPointsOf(const Bets& bets) {
    qint64 total = 0;
    for (const auto& b : bets)
        if (__builtin_add_overflow(total, b.amount, &total))
            throw TicketError(QStringLiteral("its points add up to more than a ticket can show"));
    return total;
}

struct TicketBet {
    QString label; // the card, as printed in the "Items" column
    qint64 amount = 0;
};

// Everything one card-game ticket prints.
struct CardTicket {
    QString terminal;   // the signed-in user's name
    QString gameId;     // the round number
    QString ticketId;   // decimal digits, leading zeros kept
    QString drawTime;   // "hh:mm"
    QString ticketTime; // already written as "dd-MM-yyyy hh:mm AM"
    QList<TicketBet> bets;

    qint64 totalPoints() const;
};

// Reading the bet answer and the bet entries. Each throws TicketError naming the field.

// The text of a number or text field ("period_no").
QString answerText(const QJsonObject& answer, const QString& key);
// "ticket_id": a number or a text of decimal digits, as written.
QString ticketIdText(const QJsonObject& answer);
// "ticket_time", an ISO 8601 date-time text, written as "dd-MM-yyyy hh:mm AM" (en_US).
QString ticketTimeText(const QString& iso, TicketTimeZone zone);
// "game_id" of a bet entry, read from its text form as a decimal integer.
int betGameId(const JsonMap& bet);
// "amount" of a bet entry, which must be an integer.
qint64 betAmount(const JsonMap& bet);

// The label of a card id: none when no card has the id, an empty text when it has no label.
using CardLabelLookup = std::function<std::optional<QString>(int gameId)>;

struct TicketInputs {
    QJsonObject answer;
    QList<JsonMap> bets;
    QString terminal;
    QString drawTime;
};

// The ticket of an accepted bet; a card without a label prints as "Unknown".
CardTicket readCardTicket(const TicketInputs& in, const CardTicketLayout& layout,
                          const CardLabelLookup& labelOf);

// One label row: the label in 5 units, the value in 7, both left-aligned and plain.
QByteArray receiptRow(EscPosGenerator& generator, const QString& label, const QString& value);

// The ticket's bytes from the code table to the barcode; the cut is added by the sending.
QByteArray buildCardTicket(const CardTicketLayout& layout, const CardTicket& ticket,
                           int cp1252Table = EscPosGenerator::kCp1252Table);

} // namespace vg::ticket
