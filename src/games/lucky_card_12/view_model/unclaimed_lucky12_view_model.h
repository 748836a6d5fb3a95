#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/model/unclaimed_lucky12_model.h"
#include "games/lucky_card_12/repo/unclaimed_lucky12_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace vg {

// The terminal's tickets that still await a claim. App-wide.
class UnclaimedLucky12ViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    UnclaimedLucky12Repository repository;

    // The last answer, whatever its "success"; none while a request runs and after a failed one.
    const std::optional<lucky12::UnclaimedLucky12Model>& unclaimedModel() const { return m_unclaimedModel; }
    bool loading() const { return m_loading; }

    // One page (dates "yyyy-MM-dd"). Completes after the answer has been stored or the failure
    // handled (silently); never fails towards the caller.
    QCoro::Task<> unclaimedLuckyHistoryApi(int offset, QString fromDate, QString toDate);

private:
    std::optional<lucky12::UnclaimedLucky12Model> m_unclaimedModel;
    bool m_loading = false;
};

} // namespace vg
