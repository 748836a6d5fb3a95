#pragma once

#include "games/common/ticket/card_ticket_printer.h"

namespace vg {

// Takes an accepted Lucky 12 bet over to the ticket printer.
class PrintingL12Controller : public CardPrintingController {
    Q_OBJECT
public:
    using CardPrintingController::CardPrintingController;

protected:
    CardBoardController& boardOf(const PageContext& page) override;
    CardTicketPrinter& printerOf(const PageContext& page) override;
};

} // namespace vg
