#pragma once

#include "games/common/info/info_table.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QWidget>

#include <optional>

class QAbstractButton;

namespace vg {
class Lucky16Btn;
namespace info {
class DateField;
}
} // namespace vg

// The three tabs of the Lucky 16 info dialog, on the app-wide history view model and game
// controller. Every width is a fraction of the screen height unless said otherwise.
namespace vg::lucky16 {

// The "hh:mm" of an ISO date-time text: its 12th to 16th characters, whatever follows them;
// empty for a text shorter than 16.
QString clockOf(const std::optional<QString>& time);

// GAME HISTORY: the last 50 tickets, each with a print icon that opens its preview.
class GameHistory : public QWidget {
    Q_OBJECT
public:
    explicit GameHistory(QWidget* parent = nullptr);
    info::InfoTable* table() const { return m_table; }
    // The print icon of row `index` (from 0), or none.
    QAbstractButton* printIcon(int index) const;
    void refresh();

private:
    info::InfoTable* m_table;
};

// Today's Result: today's draws with the winning card and its multiplier.
class TodayResultHistory : public QWidget {
    Q_OBJECT
public:
    explicit TodayResultHistory(QWidget* parent = nullptr);
    info::InfoTable* table() const { return m_table; }
    void refresh();

private:
    info::InfoTable* m_table;
};

// REPORT DETAILS: the operator's totals between two picked days.
class ReportDetails : public QWidget {
    Q_OBJECT
public:
    explicit ReportDetails(QWidget* parent = nullptr);

    std::optional<QDate> fromDate() const { return m_fromDate; }
    std::optional<QDate> toDate() const { return m_toDate; }
    info::DateField* startField() const { return m_startField; }
    info::DateField* endField() const { return m_endField; }
    Lucky16Btn* viewButton() const { return m_view; }
    info::InfoTable* table() const { return m_table; }

    // which: "start" or "end".
    QCoro::Task<> _pickDate(QString which);
    // A report of the two picked days, or the toast while one of them is not picked.
    void view();
    void refresh();

private:
    std::optional<QDate> m_fromDate;
    std::optional<QDate> m_toDate;
    info::DateField* m_startField;
    info::DateField* m_endField;
    Lucky16Btn* m_view;
    info::InfoTable* m_table;
};

// The date two days (48 hours) before now, as the report starts by default.
QDate twoDaysBack();

} // namespace vg::lucky16
