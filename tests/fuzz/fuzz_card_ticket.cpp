// The ticket builder's inputs: the bet answer from the server, the bet entries, the terminal's
// name and the draw time, read into a ticket and made into ESC/POS bytes.
//
// Input: a JSON object {"answer": {...}, "bets": [{...}], "terminal": "...", "draw_time": "...",
// "zone": "as_written"} (a missing or mistyped key gives an empty value; "zone" other than
// "as_written" is UTC).

#include "fuzz_target.h"

#include "games/common/ticket/card_ticket.h"
#include "games/common/ticket/card_ticket_printer.h"
#include "games/lucky_card_12/model/lucky12_board_models.h"

#include <QJsonDocument>

using namespace vg;
using namespace vg::ticket;

namespace {

// The twelve cards' labels, as the card games look them up.
std::optional<QString> labelOf(int gameId) {
    static const QList<lucky12::GridAllModel> cards = lucky12::twelveCards();
    for (const lucky12::GridAllModel& c : cards) {
        if (c.id == gameId)
            return c.label;
    }
    return std::nullopt;
}

bool allDigits(const QString& s) {
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return !s.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (!doc.isObject())
        return 0;
    const QJsonObject o = doc.object();

    TicketInputs in;
    in.answer = o.value("answer").toObject();
    for (const QJsonValue& bet : o.value("bets").toArray())
        in.bets.append(fuzz::jsonMapOf(bet.toObject()));
    in.terminal = o.value("terminal").toString();
    in.drawTime = o.value("draw_time").toString();
    CardTicketLayout layout = CardTicketPrinter::ticketLayout();
    if (o.value("zone").toString() == QLatin1String("as_written"))
        layout.ticketTimeZone = TicketTimeZone::AsWritten;

    // The answer is refused with TicketError, or it makes a ticket that prints.
    CardTicket ticket;
    try {
        ticket = readCardTicket(in, layout, labelOf);
    } catch (const TicketError&) {
        return 0;
    }
    VG_FUZZ_CHECK(allDigits(ticket.ticketId));
    VG_FUZZ_CHECK(ticket.bets.size() == in.bets.size());
    const QByteArray bytes = buildCardTicket(layout, ticket);
    VG_FUZZ_CHECK(bytes.startsWith(EscPosGenerator().codeTable()));
    VG_FUZZ_CHECK(bytes.contains(ticket.ticketId.toLatin1()));
    return 0;
}
