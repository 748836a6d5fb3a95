#pragma once

#include "framework/observable.h"
#include "games/triple_chance/model/result_triple_chance.h"

#include <QList>

namespace vg {

// The latest draws, shared by every visit's page and the info dialog.
class TripleChanceResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // The page shows its loading view while this is set.
    bool isLoading() const { return m_isLoading; }
    const QList<triple_chance::ResultTripleChance>& results() const { return m_results; }
    int winAmount() const { return m_winAmount; }
    // The win notice has been shown for the current round.
    bool winNoticeShown() const { return m_winNoticeShown; }

private:
    bool m_isLoading = false;
    QList<triple_chance::ResultTripleChance> m_results;
    int m_winAmount = 0;
    bool m_winNoticeShown = false;
};

} // namespace vg
