// The Triple Chance ticket builder's inputs: the bet answer from the server, the bet entries,
// the terminal's name and the draw time, read into a ticket and made into ESC/POS bytes.
//
// Input: a JSON object {"answer": {...}, "bets": [{...}], "terminal": "...", "draw_time": "..."}
// (a missing or mistyped key gives an empty value).

#include "fuzz_target.h"

#include "games/triple_chance/ticket/tc_ticket.h"

#include <QJsonDocument>

using namespace vg;
using namespace vg::triple_chance;

namespace {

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

    ticket::TicketInputs in;
    in.answer = o.value("answer").toObject();
    for (const QJsonValue& bet : o.value("bets").toArray())
        in.bets.append(fuzz::jsonMapOf(bet.toObject()));
    in.terminal = o.value("terminal").toString();
    in.drawTime = o.value("draw_time").toString();

    // The answer is refused with TicketError, or it makes a ticket that prints.
    TcTicket ticket;
    try {
        ticket = readTcTicket(in);
    } catch (const ticket::TicketError&) {
        return 0;
    }
    VG_FUZZ_CHECK(allDigits(ticket.ticketId));
    VG_FUZZ_CHECK(ticket.bets.size() == in.bets.size());
    ticket.totalPoints();
    const QByteArray bytes = buildTcTicket(ticket);
    VG_FUZZ_CHECK(bytes.startsWith(EscPosGenerator().codeTable()));
    VG_FUZZ_CHECK(bytes.contains(ticket.ticketId.toLatin1()));
    return 0;
}
