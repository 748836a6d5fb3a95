#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QList>

namespace vg {

// Takes an accepted Triple Chance bet over to the ticket printer.
class PrintingTcController : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // `bets` are the entries that were sent and accepted, as sent: they become the visit's
    // `printBets` (emptied first), the board is emptied without a refund and their ticket is
    // started, not waited for. A ticket that cannot be printed is reported once the bet's own
    // message has had its time; the bets stay accepted either way.
    void handleReceiptPrinting(const QJsonObject& answer, const QList<JsonMap>& bets, PageContext context);
};

} // namespace vg
