#pragma once

#include "framework/observable.h"
#include "games/timer_36/repo/timer36_win_a_repository.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>

namespace vg {

// The signed-in user's win amount, kept exactly as the server sent it.
class Timer36WinAViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    Timer36WinARepository repository;

    // Null until the first answer.
    const QJsonValue& winAmount() const { return m_winAmount; }

    // Reads the stored user's win amount; without a stored user nothing is asked. Only an answer
    // whose "success" is true changes it; never throws.
    QCoro::Task<> timer36WinAApi();

private:
    QJsonValue m_winAmount{QJsonValue::Null};
};

} // namespace vg
