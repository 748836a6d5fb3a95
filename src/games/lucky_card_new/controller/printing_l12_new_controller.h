#pragma once

#include "games/common/ticket/card_ticket_printer.h"

namespace vg {

// Takes an accepted Lucky Card New bet over to this game's own ticket printer.
class PrintingL12NewController : public CardPrintingController {
    Q_OBJECT
public:
    using CardPrintingController::CardPrintingController;

protected:
    CardBoardController& boardOf(const PageContext& page) override;
    CardTicketPrinter& printerOf(const PageContext& page) override;
};

} // namespace vg
