#pragma once

#include "framework/observable.h"
#include "games/lucky_card_16/model/result16.h"

#include <QList>

namespace vg {

// The latest Lucky 16 draws; the first is the latest.
class Lucky16ResultViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    const QList<lucky16::Result16>& results() const { return m_results; }

private:
    QList<lucky16::Result16> m_results;
};

} // namespace vg
