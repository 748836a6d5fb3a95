#pragma once

#include "framework/observable.h"
#include "framework/registry.h"
#include "framework/scheduler.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace vg {

class Route;

// Tells the operator that a sold ticket did not print. Made at the hand-over of an accepted
// bet, whose own message the bet flow has just put up as a toast: a notice that comes while
// that toast has its time waits until it has gone, so the operator reads both, in order.
class NotPrintedNotice {
public:
    // The toast's time on screen, and a moment more so the next one is seen to be new.
    static constexpr Millis kBetToastTime{6000};

    // Shown as soon as it is told (no bet message on screen to wait for).
    NotPrintedNotice() = default;
    // Waits for the bet's toast that has just been shown.
    static NotPrintedNotice afterBetToast();

    // "Ticket not printed: <reason>", now or once the bet's toast has had its time.
    void tell(const QString& reason, const PageContext& page) const;

private:
    struct Wait;
    std::shared_ptr<Wait> m_wait;
};

// One printing game's receipt printer: the printers of its latest scan and the one the operator
// chose for the rest of the run. Each game has its own instance, so each game asks once.
class PrinterChoiceViewModel : public Observable {
    Q_OBJECT
public:
    static constexpr Millis kScanWait{2000};

    using Observable::Observable;

    // The printers found by the latest scan, in the order they were reported.
    const QStringList& foundPrinters() const { return m_found; }
    // Once chosen, kept for the rest of the run.
    const std::optional<QString>& chosenPrinter() const { return m_chosen; }

    // Looks for printers and, 2 s later, asks the operator to choose one when some were found
    // and none is chosen yet. Printers found later still join the list. Reports nothing.
    QCoro::Task<> scan(PageContext page);
    // Makes `printer` the chosen one and opens it; a choice is never replaced.
    void selectPrinter(const QString& printer);
    // A job carries everything the printer needs, so there is nothing to hold open; the
    // listeners hear that the chosen printer is ready.
    QCoro::Task<> connectPrinter();

    // Sends a finished ticket, cut added, to the chosen printer. When it cannot (no printer
    // chosen, the job fails) the operator is told why through `notice`; yields whether the
    // ticket printed.
    QCoro::Task<bool> printTicket(QByteArray bytes, PageContext page, NotPrintedNotice notice = {});

    // The toast of a ticket that was not printed.
    static QString notPrintedMessage(const QString& reason);

private:
    QCoro::Task<> discover(quint64 scan);
    void showChoiceDialog(const PageContext& page);

    QStringList m_found;
    std::optional<QString> m_chosen;
    quint64 m_scan = 0;
    QPointer<Route> m_dialog;
};

} // namespace vg
