#pragma once

#include "framework/registry.h"
#include "games/common/round/draw_result_view_model.h"
#include "games/triple_chance/model/result_triple_chance.h"
#include "games/triple_chance/repo/triple_chance_result_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace vg {

// The latest draws, shared by every visit's page and the info dialog, and the round's result
// load: it stops the three wheels at the newest draw, marks the win numbers, reopens betting
// 4 s later, re-reads the balance, stores the draws and announces a win once per round.
class TripleChanceResultViewModel : public DrawResultViewModel {
    Q_OBJECT
public:
    using DrawResultViewModel::DrawResultViewModel;

    TripleChanceResultRepository repository;

    // The page shows its loading view while this is set.
    bool isLoading() const { return loading(); }
    // The draws of the round's last successful load, the latest first.
    const QList<triple_chance::ResultTripleChance>& results() const { return m_results; }
    // The draws the info dialog shows: the page of its own last load, or the round's draws
    // while it has none.
    const QList<triple_chance::ResultTripleChance>& infoResults() const {
        return m_infoResults ? *m_infoResults : m_results;
    }
    // The win notice has been shown for the current round.
    bool winNoticeShown() const { return canShowDialogue(); }
    void setWinNoticeShown(bool flag) { setCanShowDialogue(flag); }

    // The round's load through `context` (its nearest TripleChanceController and the profile):
    // `date` "yyyy-MM-dd" or empty. Completes once the answer has been handled, the 4 s wait
    // and the profile read included; failures are silent and never thrown.
    QCoro::Task<> tripleChanceResultApi(PageContext context, QString date, int offset,
                                        bool shouldInitialLoading = false);

    // The info dialog's load: it only replaces the dialog's list (on a successful answer) and
    // completes once that is done. No wheel, flag, balance or notice is touched.
    QCoro::Task<> infoResultApi(PageContext context, QString date, int offset);
    // The dialog has closed: it shows the round's draws again next time.
    void forgetInfoResults();

private:
    // The answer of one request; none when it failed.
    QCoro::Task<std::optional<triple_chance::TripleChanceResultModel>> fetch(QString date, int offset);

    QList<triple_chance::ResultTripleChance> m_results;
    std::optional<QList<triple_chance::ResultTripleChance>> m_infoResults;
};

} // namespace vg
