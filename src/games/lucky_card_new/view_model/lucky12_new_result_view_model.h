#pragma once

#include "framework/observable.h"
#include "games/lucky_card_new/model/lucky_new_models.h"

#include <QList>

namespace vg {

// The last page of draw results, shared by every visit's page and the info dialog.
class Lucky12NewResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // The page shows its loading view while this is set.
    bool loading() const { return m_loading; }
    const QList<lucky_new::Result16>& results() const { return m_results; }
    // The win pop-up has been shown for this round.
    bool canShowDialogue() const { return m_canShowDialogue; }
    int winAmount() const { return m_winAmount; }

private:
    bool m_loading = false;
    QList<lucky_new::Result16> m_results;
    bool m_canShowDialogue = false;
    int m_winAmount = 0;
};

} // namespace vg
