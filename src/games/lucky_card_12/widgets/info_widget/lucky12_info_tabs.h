#pragma once

#include "games/common/info/info_tabs.h"

namespace vg {

// The Lucky 12 info dialog's four tabs, on the app-wide view models and controller.

// RESULT: one day's draws through Lucky12ResultViewModel's result operation.
class ResultLucky12 : public info::ResultTab {
    Q_OBJECT
public:
    explicit ResultLucky12(QWidget* parent = nullptr);

protected:
    QCoro::Task<> loadResults(QString date, int offset) override;
    bool resultsEmpty() const override;
    QList<QList<info::Cell>> resultRows() const override;
};

// GAME HISTORY: the terminal's bets.
class GameLucky12History : public info::HistoryTab {
    Q_OBJECT
public:
    explicit GameLucky12History(QWidget* parent = nullptr);

protected:
    QCoro::Task<> loadHistory(int offset, QString fromDate, QString toDate) override;
    bool historyEmpty() const override;
    QList<QList<info::Cell>> historyRows() const override;
};

// REPORT: the operator's totals.
class ReportLucky12Details : public info::ReportTab {
    Q_OBJECT
public:
    explicit ReportLucky12Details(QWidget* parent = nullptr);

protected:
    QCoro::Task<> loadReport(QString startDate, QString endDate) override;
    bool reportLoading() const override;
    std::optional<QList<info::Cell>> reportRow() const override;
};

// UNCLAIMED TICKETS: tickets that still await a claim.
class UnClaimedLucky12Tickets : public info::UnclaimedTab {
    Q_OBJECT
public:
    explicit UnClaimedLucky12Tickets(QWidget* parent = nullptr);

protected:
    QCoro::Task<> loadUnclaimed(int offset, QString fromDate, QString toDate) override;
    bool modelLoading() const override;
    QList<QList<info::Cell>> unclaimedRows() const override;
};

} // namespace vg
