#include "games/lucky_card_16/controller/printing_l16_controller.h"

#include "framework/async.h"
#include "framework/environment.h"
#include "framework/scheduler.h"
#include "games/common/ticket/printer_choice_view_model.h"
#include "games/lucky_card_16/controller/lucky16_controller.h"
#include "games/lucky_card_16/ticket/lucky16_ticket_pdf.h"
#include "games/lucky_card_16/view_model/usb_l16_print_view_model.h"
#include "platform/pdf/pdf_file.h"
#include "shell/utils.h"
#include "shell/view_model/profile_view_model.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

namespace vg {

namespace {

QDateTime now() {
    return env().clock ? env().clock->now() : QDateTime::currentDateTime();
}

} // namespace

QString PrintingL16Controller::getNextDrawTimeFormatted(int seconds) {
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(now().addSecs(qint64(seconds) + 10).time(), QStringLiteral("hh:mm AP"));
}

QString PrintingL16Controller::pdfSavedMessage(const QString& fileName, const QString& folder) {
    return QStringLiteral("PDF generated successfully, as %1 - location: %2").arg(fileName, folder);
}

QString PrintingL16Controller::pdfNotSavedMessage(const QString& reason) {
    return QStringLiteral("PDF not saved: %1").arg(reason);
}

void PrintingL16Controller::setDownloading(bool value) {
    m_downloading = value ? m_downloading + 1 : qMax(0, m_downloading - 1);
    notifyListeners();
}

void PrintingL16Controller::handleReceiptPrinting(QJsonObject ticket, QList<JsonMap> bets, PageContext page,
                                                  Handover kind) {
    setDownloading(true);
    Lucky16Controller* controller = lucky16::reach<Lucky16Controller>(page);
    if (!controller) {
        NotPrintedNotice().tell(QStringLiteral("the game is not running"), page);
        setDownloading(false);
        return;
    }
    controller->clearBetL16Printing();
    controller->setBetL16Printing(bets);
    // The bets were sold: they leave the board with nothing given back. A re-print sells
    // nothing, so the running round's board stays as it is.
    if (kind == Handover::Sale)
        controller->clearBetAfterPrint();

    // Everything the ticket and its copy print, taken now: whatever happens on the board or at
    // a later hand-over cannot reach them.
    lucky16::TicketJob job;
    job.ticket = std::move(ticket);
    job.bets = std::move(bets);
    job.cards = controller->cards();
    if (const ProfileViewModel* profile = lucky16::reach<ProfileViewModel>(page))
        job.terminal = profile->userName();
    job.drawTime = getNextDrawTimeFormatted(controller->timerBetTime());

    QPointer<UsbL16PrintViewModel> printer(lucky16::reach<UsbL16PrintViewModel>(page));
    auto print = [this, job = std::move(job), page, printer] {
        saveReceiptAsPdf(job, page);
        if (!printer) {
            NotPrintedNotice().tell(QStringLiteral("the game has no printer"), page);
            return;
        }
        // The PDF's toast has just gone up: a ticket that does not print says so after it.
        detach(printer->createAndPrintTicket(job, page, NotPrintedNotice::afterBetToast()));
    };
    // The hand-over returns before either is made.
    if (env().scheduler)
        env().scheduler->after(Millis{0}, this, std::move(print));
    else
        print();
}

void PrintingL16Controller::saveReceiptAsPdf(const lucky16::TicketJob& job, const PageContext& page) {
    const QString folder = env().downloadsFolder;
    // Two copies written within one millisecond take the next free one: a copy never replaces
    // another ticket's.
    QDateTime at = now();
    while (!folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + lucky16::pdfFileName(at)))
        at = at.addMSecs(1);
    const QString fileName = lucky16::pdfFileName(at);
    const pdf::Saved saved = pdf::saveInFolder(folder, fileName, lucky16::buildTicketPdf(job));
    Utils::show(saved.ok() ? pdfSavedMessage(fileName, folder) : pdfNotSavedMessage(saved.error),
                page.page());
    setDownloading(false);
}

} // namespace vg
