#pragma once

#include "framework/navigator.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QAbstractButton;
class QVBoxLayout;

namespace vg {

class Route;

// The Lucky 16 info dialog: "GAME HISTORY", "Today's Result" and "REPORT DETAILS" on the
// app-wide history view model. It always opens on GAME HISTORY; only its close button takes it
// down, and that empties the view model.
class Lucky16InfoD : public Page {
    Q_OBJECT
public:
    explicit Lucky16InfoD(QWidget* parent = nullptr);

    // Opens the dialog over `from`'s navigator; a tap outside it does not close it.
    static Route* open(QWidget* from);

    // 1 "GAME HISTORY", 2 "Today's Result", 3 "REPORT DETAILS".
    int selectedTab() const { return m_selectedTab; }
    void selectTab(int tab);
    QWidget* currentTab() const { return m_current; }
    QAbstractButton* tabButton(int tab) const;
    QAbstractButton* closeButton() const { return m_close; }
    QStringList tabLabels() const;
    // Empties the view model and closes the dialog.
    void close();

    // Starts the three loads, none awaited.
    void onFirstFrame() override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void updateButtons();

    QList<QAbstractButton*> m_tabButtons;
    QAbstractButton* m_close;
    QVBoxLayout* m_contentLayout;
    QPointer<QWidget> m_current;
    int m_selectedTab = 0;
};

// What the INFO button does: opens the dialog over `page`, a tap outside it does not close it;
// none when `page` is not in a navigator.
Route* openLucky16Info(QWidget* page);

} // namespace vg
