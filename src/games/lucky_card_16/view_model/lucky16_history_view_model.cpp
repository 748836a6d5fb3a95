/*
 * Loads the history, today's results, the report and a ticket preview, each through a repository
 * call. History and report hand their request to the base class as a lambda, while the other two
 * await the repository here and guard against deletion themselves. Today's results live in this
 * class and the rest of the stored state in the base, so clearList() has to empty both.
 */
#include "games/lucky_card_16/view_model/lucky16_history_view_model.h"

#include "games/lucky_card_16/info/ticket_preview.h"

#include <QPointer>

namespace vg {

QCoro::Task<> Lucky16HistoryViewModel::lucky16HistoryApi() {
    // The limit of 50 is fixed in the path: there is no paging.
    return loadHistory([this](QString userId, int, QString,
                              QString) { return repository.lucky16HistoryApi(std::move(userId)); },
                       0, QString(), QString());
}

QCoro::Task<> Lucky16HistoryViewModel::lucky16TodayResultApi() {
    QPointer<Lucky16HistoryViewModel> self(this);
    std::optional<lucky16::TodayResultDataModel> answer;
    try {
        answer = co_await repository.lucky16TodayResultApi();
    } catch (...) {
        if (self)
            notifyListeners();
        co_return;
    }
    if (!self)
        co_return;
    notifyListeners();
    // An answer with another status leaves the earlier results in place.
    if (answer->status == true) {
        m_todayResult = std::move(answer);
        notifyListeners();
    }
}

QCoro::Task<> Lucky16HistoryViewModel::lucky16GameReportApi(QString startDate, QString endDate) {
    return loadReport([this](JsonMap body) { return repository.lucky16GameReportApi(std::move(body)); },
                      std::move(startDate), std::move(endDate));
}

QCoro::Task<> Lucky16HistoryViewModel::lucky16HistoryPreviewApi(PageContext page, QJsonValue ticketId) {
    QPointer<Lucky16HistoryViewModel> self(this);
    // An undefined id is sent as an explicit null.
    const JsonMap body{{"ticket_id", ticketId.isUndefined() ? QJsonValue(QJsonValue::Null) : ticketId}};
    QJsonValue answer;
    try {
        answer = co_await repository.lucky16HistoryPreviewApi(body);
    } catch (...) {
        // Unlike a failed load of today's results, a failed preview does not notify.
        co_return;
    }
    if (!self)
        co_return;
    notifyListeners();
    const std::optional<lucky16::PreviewTicket> ticket = lucky16::previewTicketFrom(answer);
    // The page is tested after the wait because its dialog may have closed meanwhile.
    if (!ticket || !page)
        co_return;
    lucky16::openTicketPreview(page.page(), ticket->ticket, ticket->bets);
}

void Lucky16HistoryViewModel::clearList() {
    clearStored();
    m_todayResult.reset();
}

} // namespace vg
