#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// Claims the terminal's winnings when a betting phase opens: notify, post {"user_id"}, and on a
// confirmed claim re-read the balance (not waited for), notify. A failed or refused claim shows
// nothing; the next betting phase claims again. Each game posts to its own endpoint.
class WinningsClaimViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Starts the claim and returns at once.
    void claim(PageContext page);
    // The same, completing when the answer has been handled.
    QCoro::Task<> claimTask(PageContext page);

protected:
    virtual QCoro::Task<QJsonValue> postClaim(JsonMap body) = 0;
};

} // namespace vg
