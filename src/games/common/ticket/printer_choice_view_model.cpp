/*
 * Finds receipt printers, lets the operator choose one for the rest of the run, and sends finished
 * tickets to it. A scan starts discovery without waiting for it, sleeps for kScanWait and may then
 * open a dialog, whose tick goes to selectPrinter. printTicket later reads that choice and turns
 * each failure it handles into a notice. The notice is shown at once or held until the bet's toast
 * has had its time.
 */
#include "games/common/ticket/printer_choice_view_model.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/navigator.h"
#include "games/common/ticket/available_printers_dialog.h"
#include "platform/printing/esc_pos_generator.h"
#include "platform/printing/printer_port.h"
#include "shell/utils.h"

#include <functional>
#include <utility>

namespace vg {

QCoro::Task<> PrinterChoiceViewModel::scan(PageContext page) {
    QPointer<PrinterChoiceViewModel> self(this);
    // Names are accepted only while m_scan still equals this number, so a slow answer to an
    // earlier scan cannot fill the newer scan's list.
    const quint64 thisScan = ++m_scan;
    m_found.clear();
    notifyListeners();
    detach(discover(thisScan));

    co_await env().scheduler->sleep(kScanWait);
    // self is tested first because the view model may have been destroyed during the sleep, and
    // the tests after it read members.
    if (!self || m_found.isEmpty() || m_chosen || !page.alive())
        co_return;
    showChoiceDialog(page);
}

QCoro::Task<> PrinterChoiceViewModel::discover(quint64 thisScan) {
    QPointer<PrinterChoiceViewModel> self(this);
    PrinterPort* port = env().printers;
    if (!port)
        co_return;
    QStringList names;
    try {
        names = co_await port->listPrinters();
    } catch (const PrintError&) {
        co_return; // the scan finds nothing and says nothing
    }
    // A newer scan has emptied the list meanwhile: these names belong to the old one.
    if (!self || thisScan != m_scan)
        co_return;
    for (const QString& name : names) {
        m_found.append(name);
        notifyListeners();
    }
}

void PrinterChoiceViewModel::showChoiceDialog(const PageContext& page) {
    if (m_dialog && !m_dialog->disposed())
        return; // one question at a time
    Navigator* nav = Navigator::of(page.page());
    if (!nav)
        return;
    QPointer<PrinterChoiceViewModel> self(this);
    auto* dialog = new AvailablePrintersDialog(m_found);
    m_dialog = nav->showDialog(dialog, QColor(0, 0, 0, 138), /*dismissible=*/false);
    QPointer<Route> route = m_dialog;
    QPointer<Navigator> navGuard(nav);
    // The view model is the connection's context, so the raw `this` is not used after its
    // destruction. Route and navigator can go separately, hence their guards; the choice is stored
    // first and so does not depend on them.
    connect(dialog, &AvailablePrintersDialog::printerTicked, this,
            [this, route, navGuard](const QString& name) {
                selectPrinter(name);
                if (navGuard && route)
                    navGuard->popIfTop(route);
            });
}

// The first choice wins, and later calls return without a notice. Listeners hear of it twice, here
// and from connectPrinter.
void PrinterChoiceViewModel::selectPrinter(const QString& printer) {
    if (m_chosen)
        return;
    m_chosen = printer;
    notifyListeners();
    detach(connectPrinter());
}

QCoro::Task<> PrinterChoiceViewModel::connectPrinter() {
    if (m_chosen)
        notifyListeners();
    co_return;
}

// Shared by the copies of a notice and the timer. It holds one message: a second one told during
// the wait replaces the first.
struct NotPrintedNotice::Wait {
    bool over = false;
    std::function<void()> held; // the notice told while the bet's toast was up
};

NotPrintedNotice NotPrintedNotice::afterBetToast() {
    NotPrintedNotice notice;
    Scheduler* scheduler = env().scheduler;
    if (!scheduler)
        return notice;
    notice.m_wait = std::make_shared<Wait>();
    // The timer has no context object and keeps Wait alive by itself, so a held message is still
    // shown after every NotPrintedNotice is gone.
    scheduler->after(kBetToastTime, nullptr, [wait = notice.m_wait] {
        wait->over = true;
        if (auto show = std::exchange(wait->held, nullptr))
            show();
    });
    return notice;
}

void NotPrintedNotice::tell(const QString& reason, const PageContext& page) const {
    // The page may be gone by then; the toast then goes to the window's overlay all the same.
    auto show = [text = PrinterChoiceViewModel::notPrintedMessage(reason), page] {
        Utils::show(text, page.page());
    };
    // With the 6 s wait, a failure told at 2 s is shown at 6 s and one told at 7 s at once.
    // Without a wait it is shown at once.
    if (m_wait && !m_wait->over)
        m_wait->held = std::move(show);
    else
        show();
}

QString PrinterChoiceViewModel::notPrintedMessage(const QString& reason) {
    return QStringLiteral("Ticket not printed: %1").arg(reason);
}

QCoro::Task<bool> PrinterChoiceViewModel::printTicket(QByteArray bytes, PageContext page, NotPrintedNotice notice) {
    if (!m_chosen) {
        notice.tell(QStringLiteral("no printer has been chosen"), page);
        co_return false;
    }
    PrinterPort* port = env().printers;
    if (!port) {
        notice.tell(QStringLiteral("this terminal has no printer access"), page);
        co_return false;
    }
    // Copied before the await: nothing after it reads a member, so the job can outlive the view
    // model.
    const QString printer = *m_chosen;
    bytes += EscPosGenerator().cut();
    try {
        co_await port->sendRaw(printer, bytes);
    } catch (const PrintError& e) {
        notice.tell(e.reason(), page);
        co_return false;
    }
    co_return true;
}

} // namespace vg
