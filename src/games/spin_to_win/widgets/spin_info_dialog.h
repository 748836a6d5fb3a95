#pragma once

#include "framework/navigator.h"

#include <QPointer>
#include <QStringList>

class QAbstractButton;
class QVBoxLayout;

namespace vg {

class SpinController;
class SpinHistoryViewModel;

// The rules tab: fixed texts, the rules picture, the play-limit and payout tables. The terminal
// enforces no limit and computes no payout: they are texts.
class SpinToWinRules : public QWidget {
    Q_OBJECT
public:
    explicit SpinToWinRules(QWidget* parent = nullptr);

    // Every text of the page, top to bottom (table cells row by row, the header first).
    QStringList texts() const;

    // The play-limit row: "Singles Play", "5", "100000".
    static QStringList tableData();
    // A payout row from its text and payout.
    static QStringList tableDataTwo(const QString& text, const QString& payout);
    // The payout table's three rows.
    static const QList<QStringList>& payoutRows();
};

// The history tab: the player's last rounds, with a header row, one row per item, a dividing
// line and "TOTAL"; nothing while no history (or no item list) has been read.
class SpinToWinHistory : public QWidget {
    Q_OBJECT
public:
    explicit SpinToWinHistory(SpinHistoryViewModel* history, QWidget* parent = nullptr);

    // The rows shown, the header first; empty while the tab shows nothing.
    QList<QStringList> rows() const;
    // The four columns' widths as fractions of the screen height.
    static QList<double> columnFractions();

private:
    void rebuild();

    QPointer<SpinHistoryViewModel> m_history;
    QVBoxLayout* m_column;
    QList<QStringList> m_rows;
};

// The info dialog: the RULES and GAME HISTORY tabs over the rules picture, and the close
// button at the screen's top right. Opening it loads the history once.
class InfoSpinDialog : public Page {
    Q_OBJECT
public:
    explicit InfoSpinDialog(QWidget* parent = nullptr);

    bool showRules() const { return m_showRules; }
    void setShowRules(bool rules);
    QAbstractButton* rulesTab() const { return m_rulesTab; }
    QAbstractButton* historyTab() const { return m_historyTab; }
    QAbstractButton* closeButton() const { return m_close; }
    QWidget* content() const { return m_content; }

    void onFirstFrame() override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void close();
    void relayout();
    void showTab();
    QRect panelRect() const;

    bool m_showRules = true;
    QAbstractButton* m_rulesTab;
    QAbstractButton* m_historyTab;
    QAbstractButton* m_close;
    QWidget* m_panel;
    QVBoxLayout* m_panelLayout;
    QPointer<QWidget> m_content;
};

// The info icon's tap: while the controller's dialog flag is clear, sets it and opens the
// dialog over `page` (a tap outside it does not close it); yields its route, or none when the
// flag was set or there is no navigator. The flag clears whenever the dialog's route closes.
Route* openInfoSpinDialog(QWidget* page);

} // namespace vg
