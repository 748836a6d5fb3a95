#pragma once

#include "framework/observable.h"
#include "games/spin_to_win/model/spin_result_model.h"

#include <QList>

namespace vg {

// The latest draws and the player's win in the latest one.
class SpinResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const QList<spin::SpinResultModel::Data>& results() const { return m_results; }
    int winAmount() const { return m_winAmount; }

private:
    QList<spin::SpinResultModel::Data> m_results;
    int m_winAmount = 0;
};

} // namespace vg
