#pragma once

#include "framework/observable.h"

#include <QJsonValue>

namespace vg {

// The signed-in user's win amount, kept exactly as the server sent it.
class Timer36WinAViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Null until the first answer.
    const QJsonValue& winAmount() const { return m_winAmount; }

private:
    QJsonValue m_winAmount{QJsonValue::Null};
};

} // namespace vg
