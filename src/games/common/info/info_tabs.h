#pragma once

#include "games/common/info/info_kit.h"
#include "games/common/info/info_table.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace vg {
class Observable;
}

namespace vg::info {

// "FROM"/"To"-style label, the date, and the calendar icon that opens its picker.
class DateField : public QWidget {
    Q_OBJECT
public:
    DateField(const QString& label, QWidget* parent = nullptr);
    // Its two boxes in the cells' font of `look`.
    DateField(const QString& label, const InfoTable::Style& look, QWidget* parent);
    void setDateText(const QString& text);
    QString dateText() const;
    QAbstractButton* calendarButton() const { return m_icon; }

signals:
    void pickRequested();

private:
    QLabel* m_date;
    ImageButton* m_icon;
};

// Base of the four tabs: their table and "View" button; their widgets listen to view models
// and redraw.
class InfoTab : public QWidget {
    Q_OBJECT
public:
    InfoTab(QList<Column> columns, InfoTable::Style style, QWidget* parent = nullptr);

    InfoTable* table() const { return m_table; }
    QAbstractButton* viewButtonWidget() const { return m_view; }

    // Redraws from the current state.
    virtual void refresh() = 0;

protected:
    // Redraws whenever `source` notifies.
    void listenTo(Observable* source);
    // Runs `action` after the tab's first frame (a zero-delay single shot).
    void afterFirstFrame(std::function<void()> action);
    // The spinner while `loading`; otherwise the rows, or `emptyText` when there are none.
    void showTable(bool loading, const QString& emptyText, const std::function<QList<QList<Cell>>()>& rows);

private:
    ImageButton* m_view;
    InfoTable* m_table;
};

// A tab read ten rows to a page, with the page control.
class PagedTab : public InfoTab {
    Q_OBJECT
public:
    int page() const { return m_page; }
    bool isLoading() const { return m_loading; }
    PageControl* pageControl() const { return m_pager; }

protected:
    PagedTab(QList<Column> columns, InfoTable::Style style, QWidget* parent);

    void setPage(int page) { m_page = page; }
    void setLoading(bool on);
    // The page control steps a page (never before the first), redraws and calls `load`.
    void turnPagesWith(std::function<void()> load);
    // After a load that brought no rows: back one page (never before the first) and
    // "No more data available".
    void stepBackFromEmptyPage();

private:
    int m_page = 1;
    bool m_loading = false;
    PageControl* m_pager;
};

// One day's draw results, ten to a page, through the game's result operation. It starts no
// load when shown.
class ResultTab : public PagedTab {
    Q_OBJECT
public:
    ResultTab(QList<Column> columns, QWidget* parent = nullptr);
    ResultTab(QList<Column> columns, InfoTable::Style style, QWidget* parent);

    std::optional<QDate> chosenDate() const { return m_date; }
    QString dateText() const;
    QAbstractButton* calendarButton() const { return m_calendar; }

    void refresh() override;
    // The load of the current page, with the chosen day or today.
    QCoro::Task<> _fetchData();
    QCoro::Task<> _pickDate();

protected:
    // The result operation for one page; completes when all of it has finished.
    virtual QCoro::Task<> loadResults(QString date, int offset) = 0;
    virtual bool resultsEmpty() const = 0;
    virtual QList<QList<Cell>> resultRows() const = 0;

private:
    std::optional<QDate> m_date;
    QLabel* m_dateLabel;
    ImageButton* m_calendar;
};

// The terminal's bets over a date range, ten to a page.
class HistoryTab : public PagedTab {
    Q_OBJECT
public:
    HistoryTab(QList<Column> columns, QWidget* parent = nullptr);
    HistoryTab(QList<Column> columns, InfoTable::Style style, QWidget* parent);

    bool allMarked() const { return m_all; }
    std::optional<QDate> fromDate() const { return m_from; }
    std::optional<QDate> toDate() const { return m_to; }
    DateField* fromField() const { return m_fromField; }
    DateField* toField() const { return m_toField; }
    QCheckBox* allBox() const { return m_allBox; }

    void refresh() override;
    QCoro::Task<> _fetchData();
    QCoro::Task<> _pickDate(bool from);

protected:
    // Starts the first load of today, after the tab's first frame, without the spinner.
    void startFirstLoad();
    // The day a picker opens on: the from picker marks none until one has been chosen, the to
    // picker opens on its day or today.
    virtual std::optional<QDate> pickerOpensOn(bool from) const;
    virtual QCoro::Task<> loadHistory(int offset, QString fromDate, QString toDate) = 0;
    // Whether the stored answer has no rows (none stored, no list, or an empty one).
    virtual bool historyEmpty() const = 0;
    virtual QList<QList<Cell>> historyRows() const = 0;

private:
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
    bool m_all = false;
    DateField* m_fromField;
    DateField* m_toField;
    QCheckBox* m_allBox;
};

// The operator's totals over a date range: one line, or "No report found for today".
class ReportTab : public InfoTab {
    Q_OBJECT
public:
    ReportTab(QList<Column> columns, QWidget* parent = nullptr);
    ReportTab(QList<Column> columns, InfoTable::Style style, QWidget* parent);

    std::optional<QDate> startDate() const { return m_start; }
    std::optional<QDate> endDate() const { return m_end; }
    DateField* startField() const { return m_startField; }
    DateField* endField() const { return m_endField; }

    void refresh() override;
    QCoro::Task<> _pickDate(bool start);
    // Fetches only when both days have been picked in this tab.
    void view();

protected:
    void startFirstLoad();
    // As on the history tab.
    virtual std::optional<QDate> pickerOpensOn(bool start) const;
    // Not awaited by the tab.
    virtual QCoro::Task<> loadReport(QString startDate, QString endDate) = 0;
    virtual bool reportLoading() const = 0;
    // The totals line, or none when there is no report.
    virtual std::optional<QList<Cell>> reportRow() const = 0;

private:
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    DateField* m_startField;
    DateField* m_endField;
};

// Tickets that still await a claim, ten to a page, under a veil while loading.
class UnclaimedTab : public PagedTab {
    Q_OBJECT
public:
    UnclaimedTab(QList<Column> columns, QWidget* parent = nullptr);
    UnclaimedTab(QList<Column> columns, InfoTable::Style style, QWidget* parent);

    bool veilShown() const;
    std::optional<QDate> startDate() const { return m_start; }
    std::optional<QDate> endDate() const { return m_end; }
    DateField* startField() const { return m_startField; }
    DateField* endField() const { return m_endField; }

    void refresh() override;
    QCoro::Task<> fetch();
    QCoro::Task<> _pickDate(bool start);
    void previousPage();
    void nextPage();

protected:
    void startFirstLoad();
    virtual QCoro::Task<> loadUnclaimed(int offset, QString fromDate, QString toDate) = 0;
    virtual bool modelLoading() const = 0;
    virtual QList<QList<Cell>> unclaimedRows() const = 0;

private:
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    DateField* m_startField;
    DateField* m_endField;
    Veil* m_veil;
};

} // namespace vg::info
