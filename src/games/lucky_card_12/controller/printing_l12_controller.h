#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "helper/network/json_map.h"

#include <QJsonObject>
#include <QList>

namespace vg {

// Takes an accepted bet over to the ticket printer.
class PrintingL12Controller : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // `bets` are the entries that were sent and accepted, as sent: they become the visit's
    // `printBets`, the board is emptied without refund, and their ticket is started (not
    // waited for). A ticket that cannot be printed is reported to the operator; the bets stay
    // accepted either way.
    void handleReceiptPrinting(const QJsonObject& answer, QList<JsonMap> bets, PageContext page);
};

} // namespace vg
