#include "games/lucky_card_12/view_model/lucky12_history_view_model.h"
#include "games/lucky_card_12/view_model/unclaimed_lucky12_view_model.h"
#include "shell/view_model/user_view_model.h"

#include <QPointer>

namespace vg {

namespace {

// The stored token, or none when nobody is signed in (or the store cannot be read).
QCoro::Task<std::optional<QString>> storedToken() {
    try {
        UserViewModel user;
        co_return co_await user.getUser();
    } catch (...) {
        co_return std::nullopt;
    }
}

JsonMapValue tokenValue(const std::optional<QString>& token) {
    return token ? JsonMapValue(*token) : JsonMapValue(nullptr);
}

} // namespace

QCoro::Task<> Lucky12HistoryViewModel::lucky12HistoryApi(int offset, QString fromDate, QString toDate) {
    QPointer<Lucky12HistoryViewModel> self(this);
    const std::optional<QString> userId = co_await storedToken();
    if (!self || !userId)
        co_return;
    std::optional<lucky12::Lucky12HistoryModel> answer;
    try {
        answer = co_await repository.lucky12HistoryApi(*userId, offset, fromDate, toDate);
    } catch (...) {
        co_return;
    }
    if (self && answer->success == true)
        setListData(std::move(*answer));
}

void Lucky12HistoryViewModel::setListData(lucky12::Lucky12HistoryModel model) {
    m_historyModel = std::move(model);
    notifyListeners();
}

QCoro::Task<> Lucky12HistoryViewModel::lucky12ReportHistoryApi(QString startDate, QString endDate) {
    QPointer<Lucky12HistoryViewModel> self(this);
    setReportLoading(true);
    m_reportDetails.reset();
    notifyListeners();
    const std::optional<QString> token = co_await storedToken();
    if (!self)
        co_return;
    JsonMap body;
    body.insert(QStringLiteral("user_id"), tokenValue(token));
    body.insert(QStringLiteral("start_date"), startDate);
    body.insert(QStringLiteral("end_date"), endDate);
    std::optional<lucky16::ReportDetailsModel> answer;
    try {
        answer = co_await repository.lucky12ReportHistoryApi(std::move(body));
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

void Lucky12HistoryViewModel::setReportLoading(bool value) {
    m_reportLoading = value;
    notifyListeners();
}

QCoro::Task<> UnclaimedLucky12ViewModel::unclaimedLuckyHistoryApi(int offset, QString fromDate,
                                                                  QString toDate) {
    QPointer<UnclaimedLucky12ViewModel> self(this);
    m_loading = true;
    notifyListeners();
    m_unclaimedModel.reset();
    notifyListeners();
    const std::optional<QString> token = co_await storedToken();
    if (!self)
        co_return;
    JsonMap body;
    body.insert(QStringLiteral("user_id"), tokenValue(token));
    body.insert(QStringLiteral("limit"), 10);
    body.insert(QStringLiteral("offset"), offset);
    body.insert(QStringLiteral("from_date"), fromDate);
    body.insert(QStringLiteral("to_date"), toDate);
    std::optional<lucky12::UnclaimedLucky12Model> answer;
    try {
        answer = co_await repository.unclaimedLuckyHistoryApi(std::move(body));
    } catch (...) {
        if (self) {
            m_loading = false;
            notifyListeners();
        }
        co_return;
    }
    if (!self)
        co_return;
    m_loading = false;
    notifyListeners();
    m_unclaimedModel = std::move(answer);
    notifyListeners();
}

} // namespace vg
