#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_16/ticket/lucky16_ticket.h"
#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QList>

namespace vg {

namespace lucky16 {
// The page's instance, or the application's once the page has gone: a sold ticket still prints.
template <class T> T* reach(const PageContext& page) {
    try {
        return &page.read<T>();
    } catch (const LookupError&) {
    }
    try {
        return &appInstance<T>();
    } catch (const LookupError&) {
    }
    return nullptr;
}
} // namespace lucky16

// Takes a ticket over to the receipt printer and the PDF copy in the Downloads folder.
class PrintingL16Controller : public Observable {
    Q_OBJECT
public:
    // A sold ticket empties the board it was sold from; a re-print of a past ticket leaves the
    // board of the running round as it is.
    enum class Handover { Sale, Reprint };

    using Observable::Observable;

    // A hand-over is under way, until its PDF copy has been written or given up.
    bool downloading() const { return m_downloading > 0; }

    // The hand-over: `bets` become the controller's printedBets, the board is emptied without
    // a refund on a sale, and the ticket and its PDF copy are started, both from their own copy
    // of `ticket` ("period_no", "ticket_id", "ticket_time") and `bets` taken now. Returns at once.
    void handleReceiptPrinting(QJsonObject ticket, QList<JsonMap> bets, PageContext page,
                               Handover kind = Handover::Sale);
    // The ticket preview's re-print.
    void reprintTicket(QJsonObject ticket, QList<JsonMap> bets, PageContext page) {
        handleReceiptPrinting(std::move(ticket), std::move(bets), page, Handover::Reprint);
    }

    // Writes the PDF copy of `job` to the Downloads folder as "<milliseconds>.pdf" and says
    // where it went, or why it did not; ends one hand-over's busy state either way.
    void saveReceiptAsPdf(const lucky16::TicketJob& job, const PageContext& page);
    // On: one more hand-over under way; off: one fewer.
    void setDownloading(bool value);

    // Now plus `seconds` plus 10 s, "hh:mm a" (en_US).
    static QString getNextDrawTimeFormatted(int seconds);
    static QString pdfSavedMessage(const QString& fileName, const QString& folder);
    static QString pdfNotSavedMessage(const QString& reason);

private:
    int m_downloading = 0;
};

} // namespace vg
