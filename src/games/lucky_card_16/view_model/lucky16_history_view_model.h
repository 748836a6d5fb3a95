#pragma once

#include "framework/registry.h"
#include "games/common/info/info_view_models.h"
#include "games/lucky_card_16/model/lucky16_history_model.h"
#include "games/lucky_card_16/model/report_history_model.h"
#include "games/lucky_card_16/model/today_result_model.h"
#include "games/lucky_card_16/repo/lucky16_history_repository.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace vg {

using Lucky16HistoryBase =
    info::BetHistoryViewModel<lucky16::Lucky16HistoryModel, lucky16::ReportDetailsModel>;

// What the Lucky 16 info dialog shows: the last tickets, today's results and a report. App-wide;
// the dialog empties it when it closes. No load shows a message, and each completes once its
// answer has been handled.
class Lucky16HistoryViewModel : public Lucky16HistoryBase {
    Q_OBJECT
public:
    using Lucky16HistoryBase::Lucky16HistoryBase;

    Lucky16HistoryRepository repository;

    // The last bet-history answer whose "success" was true.
    const std::optional<lucky16::Lucky16HistoryModel>& history() const { return historyModel(); }
    // The last today's-results answer whose "status" was true.
    const std::optional<lucky16::TodayResultDataModel>& todayResult() const { return m_todayResult; }
    // The last report answer; none while a report request is under way.
    const std::optional<lucky16::ReportDetailsModel>& report() const { return reportDetails(); }

    // The last 50 tickets of the stored user. Without a stored id nothing is sent; a failure or
    // an answer without "success" true changes nothing and tells nobody.
    QCoro::Task<> lucky16HistoryApi();
    // Notifies on every answer or failure; an answer with "status" true is stored and notified
    // again.
    QCoro::Task<> lucky16TodayResultApi();
    // The totals between two days written "yyyy-MM-dd"; a failure leaves no report.
    QCoro::Task<> lucky16GameReportApi(QString startDate, QString endDate);
    // Fetches the ticket's bets and opens its preview over `page`. Every failure (request,
    // an answer without bets) opens nothing and shows nothing.
    QCoro::Task<> lucky16HistoryPreviewApi(PageContext page, QJsonValue ticketId);

    // Forgets the history, today's results and the report without notifying; the report's
    // loading flag stays as it is.
    void clearList();

private:
    std::optional<lucky16::TodayResultDataModel> m_todayResult;
};

} // namespace vg
