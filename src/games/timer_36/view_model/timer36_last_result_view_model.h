#pragma once

#include "framework/observable.h"
#include "games/timer_36/model/timer_data.h"

#include <QList>

namespace vg {

// The results of the last successful last-result answer.
class Timer36LastResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const QList<timer36::TimerData>& results() const { return m_results; }

private:
    QList<timer36::TimerData> m_results;
};

} // namespace vg
