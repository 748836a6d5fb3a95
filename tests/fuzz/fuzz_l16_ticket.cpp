// Lucky 16's two copies of a sold ticket: the ESC/POS receipt and the PDF, made from the bet
// answer, the bets as handed over, the terminal's name and the draw time.
//
// Input: a JSON object {"ticket": {...}, "bets": [{...}], "terminal": "...", "draw_time": "..."}
// (a missing or mistyped key gives an empty value).

#include "fuzz_target.h"

#include "games/common/ticket/card_ticket.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/ticket/lucky16_ticket.h"
#include "games/lucky_card_16/ticket/lucky16_ticket_pdf.h"
#include "platform/printing/esc_pos_generator.h"

#include <QGuiApplication>
#include <QJsonDocument>

using namespace vg;

namespace {

// The PDF draws text and pictures, which takes a GUI application; offscreen unless the run
// chose a platform.
QGuiApplication& app() {
    static int argc = 1;
    static char name[] = "fuzz_l16_ticket";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* a = new QGuiApplication(argc, argv);
    return *a;
}

const QList<lucky16::GridAllModel>& cards() {
    static const QList<lucky16::GridAllModel> table = Lucky16Controller().cards();
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app();
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (!doc.isObject())
        return 0;
    const QJsonObject o = doc.object();

    lucky16::TicketJob job;
    job.ticket = o.value("ticket").toObject();
    for (const QJsonValue& bet : o.value("bets").toArray())
        job.bets.append(fuzz::jsonMapOf(bet.toObject()));
    job.cards = cards();
    job.terminal = o.value("terminal").toString();
    job.drawTime = o.value("draw_time").toString();

    // The copy is saved for every hand-over, whatever the receipt makes of it: one page.
    const QByteArray pdf = lucky16::buildTicketPdf(job);
    VG_FUZZ_CHECK(pdf.startsWith("%PDF-"));
    VG_FUZZ_CHECK(pdf.contains("/Count 1\n"));

    // The receipt is refused with TicketError, or it carries the ticket id it was made for.
    QByteArray receipt;
    try {
        receipt = lucky16::buildTicket(job);
    } catch (const ticket::TicketError&) {
        return 0;
    }
    VG_FUZZ_CHECK(receipt.startsWith(EscPosGenerator().codeTable()));
    VG_FUZZ_CHECK(receipt.contains(job.field(QStringLiteral("ticket_id")).toLatin1()));
    return 0;
}
