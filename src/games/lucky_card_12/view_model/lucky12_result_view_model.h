#pragma once

#include "framework/observable.h"
#include "games/lucky_card_12/model/result16.h"

#include <QList>

namespace vg {

// The last page of draw results, shared by every visit's page and the info dialog.
class Lucky12ResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // The page shows its loading screen while this is set.
    bool loading() const { return m_loading; }
    // The win pop-up has been shown for this round.
    bool canShowDialogue() const { return m_canShowDialogue; }
    const QList<lucky12::Result16>& results() const { return m_results; }
    int winAmount() const { return m_winAmount; }

private:
    bool m_loading = false;
    bool m_canShowDialogue = false;
    QList<lucky12::Result16> m_results;
    int m_winAmount = 0;
};

} // namespace vg
