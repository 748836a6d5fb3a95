#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/common/ticket/card_ticket.h"
#include "games/common/ticket/printer_choice_view_model.h"
#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace vg {

class CardBoardController;

// The receipt printer of a twelve-card game: its own printer choice for the run and the ticket
// of an accepted bet, which both card games print alike. A game says where its board is.
class CardTicketPrinter : public PrinterChoiceViewModel {
    Q_OBJECT
public:
    using PrinterChoiceViewModel::PrinterChoiceViewModel;

    static const ticket::CardTicketLayout& ticketLayout();

    // Builds the ticket of an accepted bet from the visit's `printBets` as they stand now, and
    // prints it. When it cannot, the operator is told why through `notice`; the bets stay
    // accepted.
    QCoro::Task<> createAndPrintTicket(QJsonObject answer, PageContext page, NotPrintedNotice notice = {});

    // The label of the first card with that id ("Unknown" when it has none); none when no card
    // has the id.
    template <class Card> static std::optional<QString> cardLabelIn(const QList<Card>& cards, int gameId) {
        for (const Card& card : cards)
            if (card.id == gameId)
                return card.label.isEmpty() ? QStringLiteral("Unknown") : card.label;
        return std::nullopt;
    }

protected:
    struct TicketSource {
        const CardBoardController* board = nullptr;
        ticket::CardLabelLookup labelOf;
    };
    // The visit's board and its card labels as `page` sees them; throws LookupError.
    virtual TicketSource ticketSourceOf(const PageContext& page) = 0;
};

// Takes an accepted bet over to a card game's ticket printer.
class CardPrintingController : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // `bets` are the entries that were sent and accepted, as sent: they become the visit's
    // `printBets`, the board is emptied without refund, and their ticket is started (not
    // waited for). The bet flow has just shown the answer's message: a ticket that cannot be
    // printed is reported to the operator once that message has had its time. The bets stay
    // accepted either way.
    void handleReceiptPrinting(const QJsonObject& answer, QList<JsonMap> bets, PageContext page);

protected:
    // The visit's controller and the game's printer as `page` sees them; throw LookupError.
    virtual CardBoardController& boardOf(const PageContext& page) = 0;
    virtual CardTicketPrinter& printerOf(const PageContext& page) = 0;
};

} // namespace vg
