#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QAbstractButton;
class QVBoxLayout;

namespace vg {

class ProfileViewModel;
class Route;
class Timer36GHViewModel;

// The Timer 36 history dialog's content: the title bar with its close button, the operator's
// name and balance, and the user's last five bets. Each dialog makes its own view model and
// asks once, when made; what the area shows follows that request's state.
class Timer36History : public QWidget {
    Q_OBJECT
public:
    explicit Timer36History(QWidget* parent = nullptr);
    ~Timer36History() override;

    // Opens the dialog over `from`'s navigator: white, rounded, closed by a tap outside.
    static Route* open(QWidget* from);

    Timer36GHViewModel* viewModel() const { return m_viewModel; }
    QAbstractButton* closeButton() const { return m_close; }
    // The three boxes' texts, top to bottom.
    QStringList infoTexts() const;
    // What the history area shows: a text (the error or "No data available"), none while
    // loading or with the table.
    QString areaText() const;
    // The table's rows as shown, the header first; empty without a table.
    QList<QStringList> tableCells() const;

    // The balance as the number prints: an integer without decimals, a decimal in its shortest
    // form ("12.5", "100.0").
    static QString balanceText(const ProfileViewModel& profile);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void showProfile();
    void showHistory();
    void close();

    Timer36GHViewModel* m_viewModel;
    QPointer<ProfileViewModel> m_profile;
    QAbstractButton* m_close = nullptr;
    QList<QLabel*> m_info;
    QVBoxLayout* m_areaLayout = nullptr;
    QWidget* m_area = nullptr;
    QLabel* m_areaText = nullptr;
    QList<QList<QLabel*>> m_cells;
};

} // namespace vg
