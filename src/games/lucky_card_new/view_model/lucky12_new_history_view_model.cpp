/*
 * Passes this game's two repository calls to the shared history and report loaders, which decide
 * when to run them.
 */
#include "games/lucky_card_new/view_model/lucky12_new_history_view_model.h"

namespace vg {

QCoro::Task<> Lucky12NewHistoryViewModel::lucky12HistoryApi(int offset, QString fromDate, QString toDate) {
    return loadHistory(
        [this](QString userId, int pageOffset, QString from, QString to) {
            // The lambda is no coroutine and only returns the repository's task, so that task does
            // not depend on the closure staying alive.
            return repository.lucky12NewHistoryApi(std::move(userId), pageOffset, std::move(from),
                                                   std::move(to));
        },
        offset, std::move(fromDate), std::move(toDate));
}

QCoro::Task<> Lucky12NewHistoryViewModel::lucky12ReportHistoryApi(QString startDate, QString endDate) {
    return loadReport([this](JsonMap body) { return repository.lucky12ReportHistoryApi(std::move(body)); },
                      std::move(startDate), std::move(endDate));
}

} // namespace vg
