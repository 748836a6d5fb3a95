#pragma once

#include "framework/registry.h"
#include "games/common/round/draw_result_view_model.h"
#include "games/lucky_card_12/model/result16.h"
#include "games/lucky_card_12/repo/lucky12_result_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace vg {

// The last page of draw results, shared by every visit's page and the info dialog, and the
// load that stops the wheels at the newest draw and shows the operator's win.
class Lucky12ResultViewModel : public DrawResultViewModel {
    Q_OBJECT
public:
    using DrawResultViewModel::DrawResultViewModel;

    Lucky12ResultRepository repository;

    const QList<lucky12::Result16>& results() const { return m_results; }

    void setListData(QList<lucky12::Result16> rows);

    // Loads one page of results through `place` (its nearest Lucky12Controller and the
    // profile) and acts on the newest draw. `date` is "yyyy-MM-dd" or empty. Completes when
    // every step is done, the win pop-up closed included; never fails.
    QCoro::Task<> lucky12ResultApi(PageContext place, QString date, int offset,
                                   bool shouldInitialLoading = false);

private:
    QList<lucky12::Result16> m_results;
};

} // namespace vg
