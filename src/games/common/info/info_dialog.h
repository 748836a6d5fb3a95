#pragma once

#include "framework/navigator.h"
#include "games/common/info/info_kit.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QVBoxLayout;

namespace vg::info {

// The frame of a game's info dialog: the board picture with rounded corners, a row of tab
// buttons with the close button at its right end, and below it the content area showing the
// selected tab. Moving to another tab builds it afresh; a tap on the selected one keeps it.
class InfoDialogFrame : public Page {
    Q_OBJECT
public:
    InfoDialogFrame(QStringList tabLabels, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selected; }
    void selectTab(int index);
    QWidget* currentTab() const { return m_current; }
    QAbstractButton* tabButton(int index) const;
    QAbstractButton* closeButton() const { return m_close; }
    QStringList tabLabels() const { return m_labels; }
    // Closes the dialog's route.
    void close();

    QSize sizeHint() const override;

protected:
    // The content of tab `index`, made afresh.
    virtual QWidget* buildTab(int index) = 0;
    // The content area's height in pixels.
    virtual double contentHeight() const = 0;
    // The space inside the top and bottom edges, in pixels: 3 % of the screen height.
    virtual double verticalPadding() const;
    // Shows the first tab; call at the end of the subclass's constructor.
    void showFirstTab();

    void paintEvent(QPaintEvent*) override;

private:
    void updateButtons();

    QStringList m_labels;
    QList<ImageButton*> m_buttons;
    ImageButton* m_close;
    QWidget* m_contentArea;
    QVBoxLayout* m_contentLayout;
    QPointer<QWidget> m_current;
    int m_selected = 0;
};

} // namespace vg::info
