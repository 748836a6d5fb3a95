#pragma once

#include "framework/observable.h"
#include "games/common/info/info_requests.h"
#include "helper/network/json_map.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace vg::info {

// What the card games' history view models share: the last bet-history page with "success"
// true, the last report and its loading flag, and the two loads. A game gives the requests
// (its repository on its own endpoints) and names the operations as its screens call them.
template <class HistoryModel, class ReportModel> class BetHistoryViewModel : public Observable {
public:
    using Observable::Observable;

    // The last answer that came with "success" true; kept while the dialog is closed.
    const std::optional<HistoryModel>& historyModel() const { return m_historyModel; }
    // The last report answer; none while a report request runs and after a failed one.
    const std::optional<ReportModel>& reportDetails() const { return m_reportDetails; }
    bool reportLoading() const { return m_reportLoading; }

    void setListData(HistoryModel model) {
        m_historyModel = std::move(model);
        notifyListeners();
    }
    void setReportLoading(bool value) {
        m_reportLoading = value;
        notifyListeners();
    }

protected:
    // Forgets the stored history page and report, telling nobody.
    void clearStored() {
        m_historyModel.reset();
        m_reportDetails.reset();
    }

    using HistoryRequest =
        std::function<QCoro::Task<HistoryModel>(QString userId, int offset, QString fromDate, QString toDate)>;
    using ReportRequest = std::function<QCoro::Task<ReportModel>(JsonMap body)>;

    // One page of bets. Completes once the answer has been handled; every failure (no stored
    // id, which sends nothing, a network error, an unreadable or refused answer) is dropped
    // silently and leaves historyModel as it was.
    QCoro::Task<> loadHistory(HistoryRequest request, int offset, QString fromDate, QString toDate) {
        QPointer<BetHistoryViewModel> self(this);
        const std::optional<QString> userId = co_await storedToken();
        if (!self || !userId)
            co_return;
        std::optional<HistoryModel> answer;
        try {
            answer = co_await request(*userId, offset, fromDate, toDate);
        } catch (...) {
            co_return;
        }
        if (self && answer->success == true)
            setListData(std::move(*answer));
    }

    // The totals from startDate to endDate. A failure shows nothing and leaves reportDetails
    // cleared.
    QCoro::Task<> loadReport(ReportRequest request, QString startDate, QString endDate) {
        QPointer<BetHistoryViewModel> self(this);
        setReportLoading(true);
        m_reportDetails.reset();
        notifyListeners();
        const std::optional<QString> token = co_await storedToken();
        if (!self)
            co_return;
        std::optional<ReportModel> answer;
        try {
            answer = co_await request(reportBody(token, startDate, endDate));
        } catch (...) {
            if (self)
                setReportLoading(false);
            co_return;
        }
        if (!self)
            co_return;
        setReportLoading(false);
        m_reportDetails = std::move(answer);
        notifyListeners();
    }

private:
    std::optional<HistoryModel> m_historyModel;
    std::optional<ReportModel> m_reportDetails;
    bool m_reportLoading = false;
};

// What the card games' unclaimed-ticket view models share: the last answer, whatever its
// "success", and the loading flag of the request under way.
template <class UnclaimedModel> class UnclaimedTicketsViewModel : public Observable {
public:
    using Observable::Observable;

    // The last answer; none while a request runs and after a failed one.
    const std::optional<UnclaimedModel>& unclaimedModel() const { return m_unclaimedModel; }
    bool loading() const { return m_loading; }

protected:
    using Request = std::function<QCoro::Task<UnclaimedModel>(JsonMap body)>;

    // One page. Completes after the answer has been stored or the failure handled (silently);
    // never fails towards the caller.
    QCoro::Task<> loadUnclaimed(Request request, int offset, QString fromDate, QString toDate) {
        QPointer<UnclaimedTicketsViewModel> self(this);
        setLoading(true);
        m_unclaimedModel.reset();
        notifyListeners();
        const std::optional<QString> token = co_await storedToken();
        if (!self)
            co_return;
        std::optional<UnclaimedModel> answer;
        try {
            answer = co_await request(unclaimedBody(token, offset, fromDate, toDate));
        } catch (...) {
            if (self)
                setLoading(false);
            co_return;
        }
        if (!self)
            co_return;
        setLoading(false);
        m_unclaimedModel = std::move(answer);
        notifyListeners();
    }

private:
    void setLoading(bool value) {
        m_loading = value;
        notifyListeners();
    }

    std::optional<UnclaimedModel> m_unclaimedModel;
    bool m_loading = false;
};

} // namespace vg::info
