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
    // `printBets` (emptied first) and the board is emptied without a refund. Not waited for.
    void handleReceiptPrinting(const QJsonObject& answer, const QList<JsonMap>& bets, PageContext context);
};

} // namespace vg
