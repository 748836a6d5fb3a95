/*
 * Connects the inherited loading routines to the Lucky 12 repositories. Each method passes its
 * base a lambda that starts the request and returns the typed task, along with the dates and, for
 * the paged lists, the offset.
 */
#include "games/lucky_card_12/view_model/lucky12_history_view_model.h"
#include "games/lucky_card_12/view_model/unclaimed_lucky12_view_model.h"

namespace vg {

QCoro::Task<> Lucky12HistoryViewModel::lucky12HistoryApi(int offset, QString fromDate, QString toDate) {
    // The user id is an argument of the lambda because loadHistory supplies it; callers of this
    // method never pass one.
    return loadHistory(
        [this](QString userId, int pageOffset, QString from, QString to) {
            return repository.lucky12HistoryApi(std::move(userId), pageOffset, std::move(from), std::move(to));
        },
        offset, std::move(fromDate), std::move(toDate));
}

QCoro::Task<> Lucky12HistoryViewModel::lucky12ReportHistoryApi(QString startDate, QString endDate) {
    return loadReport([this](JsonMap body) { return repository.lucky12ReportHistoryApi(std::move(body)); },
                      std::move(startDate), std::move(endDate));
}

QCoro::Task<> UnclaimedLucky12ViewModel::unclaimedLuckyHistoryApi(int offset, QString fromDate,
                                                                  QString toDate) {
    return loadUnclaimed(
        [this](JsonMap body) { return repository.unclaimedLuckyHistoryApi(std::move(body)); }, offset,
        std::move(fromDate), std::move(toDate));
}

} // namespace vg
