#pragma once

#include "games/common/ticket/printer_choice_view_model.h"
#include "platform/printing/esc_pos_generator.h"

#include <QJsonObject>

#include <QCoro/QCoroTask>

namespace vg {

// Triple Chance's receipt printer: a printer choice of its own for the run, apart from the
// card games', and the ticket of an accepted bet.
class TcTicketPrinter : public PrinterChoiceViewModel {
    Q_OBJECT
public:
    using PrinterChoiceViewModel::PrinterChoiceViewModel;

    // Builds the ticket of an accepted bet from the visit's `printBets` as they stand now, with
    // the draw time of the countdown now, and prints it. When it cannot, the operator is told
    // why through `notice`; the bets stay accepted.
    QCoro::Task<> createAndPrintTicket(QJsonObject answer, PageContext page, NotPrintedNotice notice = {});

    static QByteArray _buildReceiptRow(EscPosGenerator& generator, const QString& label,
                                       const QString& value);
};

} // namespace vg
