#pragma once

#include "games/common/info/info_tabs.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class QLabel;

// The four tabs of the Triple Chance info dialog, on the app-wide view models: the dialog lies
// above every page.
namespace vg::triple_chance {

// The tabs' column box: the text black, bold, "roboto", centred in a box `width` of the screen
// width wide; the size fotSize, or 1.2 % of the screen width.
QLabel* commonWidget(const QString& text, double width, std::optional<double> fotSize = std::nullopt);

// RESULT: one day's draws, ten to a page. Its loads replace only the dialog's list.
class ResultTripleC : public info::ResultTab {
    Q_OBJECT
public:
    explicit ResultTripleC(QWidget* parent = nullptr);

protected:
    QCoro::Task<> loadResults(QString date, int offset) override;
    bool resultsEmpty() const override;
    QList<QList<info::Cell>> resultRows() const override;
};

// GAME HISTORY: the terminal's tickets over a range of days.
class GameTripleChanceHistory : public info::HistoryTab {
    Q_OBJECT
public:
    explicit GameTripleChanceHistory(QWidget* parent = nullptr);

protected:
    // Both pickers open on their day, or today.
    std::optional<QDate> pickerOpensOn(bool from) const override;
    QCoro::Task<> loadHistory(int offset, QString fromDate, QString toDate) override;
    bool historyEmpty() const override;
    QList<QList<info::Cell>> historyRows() const override;
};

// REPORT: the terminal's totals over a range of days, under the signed-in user's name.
class ReportLucky12Details : public info::ReportTab {
    Q_OBJECT
public:
    explicit ReportLucky12Details(QWidget* parent = nullptr);

protected:
    std::optional<QDate> pickerOpensOn(bool start) const override;
    QCoro::Task<> loadReport(QString startDate, QString endDate) override;
    bool reportLoading() const override;
    std::optional<QList<info::Cell>> reportRow() const override;
};

// UNCLAIMED TICKETS: won tickets that still await a claim.
class UnClaimedTCTickets : public info::UnclaimedTab {
    Q_OBJECT
public:
    explicit UnClaimedTCTickets(QWidget* parent = nullptr);

protected:
    QCoro::Task<> loadUnclaimed(int offset, QString fromDate, QString toDate) override;
    bool modelLoading() const override;
    QList<QList<info::Cell>> unclaimedRows() const override;
};

} // namespace vg::triple_chance
