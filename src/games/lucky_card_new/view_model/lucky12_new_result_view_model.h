#pragma once

#include "framework/registry.h"
#include "games/common/round/draw_result_view_model.h"
#include "games/lucky_card_new/model/lucky_new_models.h"
#include "games/lucky_card_new/repo/lucky12_new_result_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

namespace vg {

// The last page of Lucky Card New draw results, shared by every visit's page and the info
// dialog, and the load that stops the wheels at the newest draw and shows the operator's win.
class Lucky12NewResultViewModel : public DrawResultViewModel {
    Q_OBJECT
public:
    using DrawResultViewModel::DrawResultViewModel;

    Lucky12NewResultRepository repository;
    // The win pop-up's picture.
    static inline const QString winBoard = QStringLiteral("assets/lucky_new/win_board.png");

    const QList<lucky_new::Result16>& results() const { return m_results; }

    void setListData(QList<lucky_new::Result16> rows);

    // Loads one page of results through `place` (its nearest LuckyCardNewController and the
    // profile) and acts on the newest draw; a refused answer shows nothing. `date` is
    // "yyyy-MM-dd" or empty. Completes when every step is done, the win pop-up closed
    // included; never fails.
    QCoro::Task<> lucky12ResultApi(PageContext place, QString date, int offset,
                                   bool shouldInitialLoading = false);

private:
    QList<lucky_new::Result16> m_results;
};

} // namespace vg
