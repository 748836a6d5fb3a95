#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "games/lucky_card_16/repo/lucky16_check_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace vg {

// Checks whether a ticket won. It keeps nothing of a check: an answer with "data" opens the
// result pop-up over the calling dialog (and re-reads the balance), one without shows the
// server's message as a toast, a failure shows nothing.
class Lucky16CheckViewModel : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Completes once the answer has been handled (the pop-up is opened a frame later).
    QCoro::Task<> lucky16CheckApi(PageContext context, QString ticketId);

    Lucky16CheckRepository repository;
};

} // namespace vg
